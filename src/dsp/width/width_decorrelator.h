#pragma once
// The Width section's decorrelation network: four Schroeder all-pass stages in series (single
// precision, rings inside the object) followed by a 120 Hz high-pass (double precision).
// Prepare sizes nothing; nothing is ever allocated.

#include <cmath>

#include "src/dsp/width/width_biquad.h"

class WidthDecorrelator {
 public:
  static constexpr int kStages = 4;
  static constexpr int kRingSize = 1024;  // a power of two, so a mask wraps the indices
  static constexpr int kRingMask = kRingSize - 1;
  static constexpr int kMaxDelay = kRingSize - 1;  // a read never meets the sample being written

  WidthDecorrelator();

  // Sets the delay lengths and the high-pass for sampleRate (> 0) and clears the state.
  void Prepare(double sampleRate);

  // Zeroes the rings, the shared write index and the high-pass states.
  void Clear();

  // One sample through the network and the high-pass. An input so large that the network
  // overflows clears the network, which then starts again from silence; the result is then 0.
  double Process(float x) {
    for (int n = 0; n < kStages; ++n) {
      float* line = mDelayLines[n];
      const float w = line[(mWriteIndex - mDelayLengths[n]) & kRingMask];
      const float u = x + kAllPassGain * w;
      line[mWriteIndex] = u;
      x = w - kAllPassGain * u;
    }
    mWriteIndex = (mWriteIndex + 1) & kRingMask;
    // Every stage's output carries its newly written u, so a finite x proves the rings finite.
    if (!std::isfinite(x)) {
      Clear();
      return 0.0;
    }
    return mHighPass.Process(static_cast<double>(x));
  }

 private:
  static constexpr float kAllPassGain = 0.5f;

  float mDelayLines[kStages][kRingSize];
  int mDelayLengths[kStages];
  int mWriteIndex;
  Biquad mHighPass;
};
