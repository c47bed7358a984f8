#include "src/dsp/width/width_mono_detector.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "src/dsp/rounding.h"

namespace {

constexpr double kDecisionSeconds = 0.5;
constexpr double kRestartSeconds = 2.0;
// Side below mid by more than 30 dB is mono, by less than 20 dB stereo; between, the decision
// in force stays, so material near the border does not flip at every restart.
constexpr double kMonoBelowDb = -30.0;
constexpr double kStereoAboveDb = -20.0;
constexpr double kEnergyFloor = 1e-30;  // keeps the ratio finite for digital silence

// Clamped so that no rate overflows the counters.
int Samples(double seconds, double sampleRate) {
  return static_cast<int>(RoundHalfAwayClamped(seconds * sampleRate, 0.0, INT_MAX));
}

}  // namespace

void WidthMonoDetector::Prepare(double sampleRate) {
  mSilenceThreshold = 1e-3f;
  mDecisionWindow = Samples(kDecisionSeconds, sampleRate);
  mRestartWindow = Samples(kRestartSeconds, sampleRate);
  Reset();
}

void WidthMonoDetector::Reset() {
  Forget();
  mRelistening = false;
}

void WidthMonoDetector::Forget() {
  mDecision = kUndecided;
  mPreviousDecision = kUndecided;
  mListenedCount = 0;
  mSilentCount = 0;
  mMidEnergy = 0.0;
  mSideEnergy = 0.0;
}

void WidthMonoDetector::Restart() {
  if (mDecision != kUndecided) mPreviousDecision = mDecision;
  mListenedCount = 0;
  mSilentCount = 0;
  mMidEnergy = 0.0;
  mSideEnergy = 0.0;
  mRelistening = true;
}

void WidthMonoDetector::Decide() {
  const double ratioDb =
      10.0 * std::log10(std::max(kEnergyFloor, mSideEnergy) / std::max(kEnergyFloor, mMidEnergy));
  const int previous = mPreviousDecision != kUndecided ? mPreviousDecision : kStereo;
  mDecision = ratioDb < kMonoBelowDb ? kMono : ratioDb > kStereoAboveDb ? kStereo : previous;
  mRelistening = false;
  mListenedCount = 0;
  // The energies and the silent count stay: silence that began while listening counts on.
}
