#include "src/dsp/width/width_decorrelator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "src/dsp/rounding.h"

namespace {

// The stages' delay lengths in samples at 48 kHz (primes, so their echoes seldom coincide);
// other rates scale them.
constexpr int kDelaysAt48k[WidthDecorrelator::kStages] = {23, 53, 89, 131};
constexpr double kReferenceRate = 48000.0;

// Keeps the side free of the lowest octaves, where widening only muddies the bass.
constexpr double kHighPassHz = 120.0;
// Keeps the cutoff below Nyquist at very low rates.
constexpr double kMaxCutoffRatio = 0.49;

}  // namespace

WidthDecorrelator::WidthDecorrelator() : mDelayLines{}, mDelayLengths{}, mWriteIndex(0) {
  for (int n = 0; n < kStages; ++n) mDelayLengths[n] = kDelaysAt48k[n];
  mHighPass = Biquad::HighPass(kHighPassHz, kReferenceRate);
}

void WidthDecorrelator::Prepare(double sampleRate) {
  mHighPass = Biquad::HighPass(std::min(kHighPassHz, kMaxCutoffRatio * sampleRate), sampleRate);
  for (int n = 0; n < kStages; ++n) {
    // Clamped, so no rate can overflow the integer or leave the ring.
    mDelayLengths[n] =
        static_cast<int>(RoundHalfAwayClamped(sampleRate * kDelaysAt48k[n] / kReferenceRate, 1.0, kMaxDelay));
  }
  Clear();
}

void WidthDecorrelator::Clear() {
  for (auto& line : mDelayLines) std::fill(std::begin(line), std::end(line), 0.0f);
  mWriteIndex = 0;
  mHighPass.ClearState();
}
