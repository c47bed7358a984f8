#pragma once
// The 20 ms cross-fade of one switchable path of the audio callback (a section, or DELTA
// listening). [audio], and [reset], which never runs beside a block: no atomics needed.

#include <algorithm>
#include <cmath>

namespace ulvaren::plugin {

struct SectionRamp {
  // A fade takes this long, whatever the sample rate.
  static constexpr double kFadeSeconds = 0.02;
  // The rate assumed until the host sets one up, and for a rate that is not a positive number.
  static constexpr double kFallbackSampleRate = 48000.0;

  // What the start of a block decided: run the path, and whether it starts from idle (its
  // processor is then reset first).
  struct BlockStart {
    bool running = false;
    bool first = false;
  };

  // Far below one step and far above the rounding of a sum of steps.
  static constexpr double kRoundingShare = 1e-6;

  double step = 1.0 / (kFadeSeconds * kFallbackSampleRate);  // change of value per frame
  double value = 1.0;    // share of the processed signal, 0..1
  bool active = true;    // switched on in the current block: moves towards 1
  bool running = true;   // ran in the previous block: active, or value > 0

  static double StepFor(double sampleRate) {
    const double rate = (std::isfinite(sampleRate) && sampleRate > 0.0) ? sampleRate : kFallbackSampleRate;
    return 1.0 / (rate * kFadeSeconds);
  }

  // Fully on or fully off, without a fade.
  void SetTo(bool on) {
    value = on ? 1.0 : 0.0;
    active = on;
    running = on;
  }

  BlockStart StartBlock(bool isActive) {
    active = isActive;
    const bool nowRunning = active || value > 0.0;
    const BlockStart start{nowRunning, nowRunning && !running};
    running = nowRunning;
    return start;
  }

  // Fully on and staying there: every frame of the block is the processed signal.
  bool IsFullyOn() const { return active && value >= 1.0; }
  // Fully off and staying there.
  bool IsFullyOff() const { return !active && value <= 0.0; }

  // One frame on; returns the new value. The rounding left after 0.02 * rate steps (1/882 is not
  // exact) counts as the end, so a fade takes exactly that many frames at every rate.
  double Advance() {
    const double snap = step * kRoundingShare;
    value = active ? std::min(1.0, value + step) : std::max(0.0, value - step);
    if (value < snap) value = 0.0;
    if (value > 1.0 - snap) value = 1.0;
    return value;
  }
};

// The faded sample: wet at a share of 1 or more, dry at 0 or less, in between on the straight line.
inline double CrossFade(double dry, double wet, double share) {
  if (share >= 1.0) return wet;
  if (share <= 0.0) return dry;
  return dry + (wet - dry) * share;
}

}  // namespace ulvaren::plugin
