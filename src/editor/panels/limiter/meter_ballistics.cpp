/*
 * Advances one meter's shown level and held peak by the time measured since the previous update,
 * and reports whether the change is worth a redraw.
 */
#include "src/editor/panels/limiter/meter_ballistics.h"

#include <algorithm>
#include <cmath>

#include "src/editor/controls/frame_step.h"
#include "src/platform/monotonic_clock.h"

namespace halvorsk::controls::limiter_panel {

bool MeterBallistics::Update(MeterBallistics& state, float inputDb, float fallDbPerSecond, float floorDb,
                             std::int64_t nowNs) {
  // StepSeconds bounds the gap by kMaxStepSeconds, so a meter left idle for 5 s falls as if 1 s
  // had passed.
  const auto dt = static_cast<float>(StepSeconds(state.lastNs, nowNs, static_cast<double>(kMaxStepSeconds)));
  state.lastNs = nowNs;

  const float input = std::isfinite(inputDb) ? inputDb : floorDb;
  state.holdTimer += dt;
  // Example: value −10, fall 20 dB/s, dt 0.02 s and input −30 give max(−60, −10.4, −30) = −10.4.
  const float value = std::max({floorDb, state.value - fallDbPerSecond * dt, input});

  float hold = state.hold;
  if (value >= hold) {
    hold = value;
    state.holdTimer = 0.0f;
  } else if (state.holdTimer > kHoldSeconds) {
    hold = value;
  }

  const bool changed = std::fabs(value - state.value) > kRedrawDb || std::fabs(hold - state.hold) > kRedrawDb;
  state.value = value;
  state.hold = hold;
  return changed;
}

bool MeterBallistics::Update(MeterBallistics& state, float inputDb, float fallDbPerSecond, float floorDb) {
  return Update(state, inputDb, fallDbPerSecond, floorDb, halvorsk::platform::SteadyClockNanoseconds());
}

}  // namespace halvorsk::controls::limiter_panel
