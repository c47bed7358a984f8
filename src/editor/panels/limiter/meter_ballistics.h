#pragma once
// The fall, peak hold and change detection both Limiter meters use. The idle tick ([host-call lock])
// advances a meter's state about every 20 ms with the largest level since the previous tick; the
// time step is measured, never assumed, so a late tick falls by the time that really passed.

#include <cstdint>

namespace halvorsk::controls::limiter_panel {

struct MeterBallistics {
  float value = 0.0f;      // shown level, dB (the reduction meter: dB of reduction, positive)
  float hold = 0.0f;       // held peak, dB
  float holdTimer = 0.0f;  // seconds since the hold was last raised
  std::int64_t lastNs = 0;  // clock time of the previous update

  // The hold stays this long after a peak, then follows the falling value.
  static constexpr float kHoldSeconds = 1.5f;
  // A longer gap between updates counts as this long: a meter left alone falls at most this much
  // (longer than a drawn frame's step: the meters move on the idle tick, not on the frames).
  static constexpr float kMaxStepSeconds = 1.0f;
  // Moves of the value or the hold up to this size are not worth a redraw.
  static constexpr float kRedrawDb = 0.01f;

  // Advances state to nowNs with the input level: the value jumps up to a higher input at once and
  // otherwise falls at fallDbPerSecond, never below floorDb; an input that is not finite counts as
  // the floor. True when the value or the hold moved by more than kRedrawDb.
  static bool Update(MeterBallistics& state, float inputDb, float fallDbPerSecond, float floorDb,
                     std::int64_t nowNs);
  // The same at the steady clock's present time.
  static bool Update(MeterBallistics& state, float inputDb, float fallDbPerSecond, float floorDb);
};

}  // namespace halvorsk::controls::limiter_panel
