#include "src/dsp/limiter/limiter_detector.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "src/dsp/rounding.h"

namespace {

// Release of the slow envelope at large reductions, in dB per second.
constexpr double kSlowReleaseDbPerSecond = 16.0;

constexpr double kSlowHoldSeconds = 0.003;
constexpr double kSlowAttackSeconds = 0.007;
constexpr double kPeakFollowerReleaseSeconds = 0.0003;
constexpr double kFastHoldSeconds = 0.002;
constexpr double kFastReleaseSeconds = 0.01;

// The true-peak estimate is centred 16 samples behind the newest input (half its 32-tap window).
constexpr int kTruePeakWindow = 32;

// Hold lengths have no upper bound of their own; the clamp only keeps them representable.
int HoldLength(double seconds, double sampleRate) {
  return static_cast<int>(RoundHalfAwayClamped(seconds * sampleRate, 0.0, INT_MAX));
}

float OnePoleCoefficient(double seconds, double sampleRate) {
  return static_cast<float>(std::exp(-1.0 / (seconds * sampleRate)));
}

}  // namespace

void LimiterDetector::Prepare(double sampleRate) {
  mSlowHoldLength = HoldLength(kSlowHoldSeconds, sampleRate);
  mSlowAttack = static_cast<float>(1.0 - std::exp(-1.0 / (kSlowAttackSeconds * sampleRate)));
  mSlowReleaseRate = static_cast<float>(kSlowReleaseDbPerSecond / sampleRate);
  mPeakFollowerRelease = OnePoleCoefficient(kPeakFollowerReleaseSeconds, sampleRate);
  mFastHoldLength = HoldLength(kFastHoldSeconds, sampleRate);
  mFastRelease = OnePoleCoefficient(kFastReleaseSeconds, sampleRate);
}

void LimiterDetector::Reset(int delay, bool truePeak, int attackLength) {
  mPeakFollower = 0.0f;
  mFastEnvelope = 0.0f;
  mFastHold = 0;
  mSlowHeld = 0.0f;
  mSlowHold = 0;
  mSlowStage = 0.0f;
  mSlowEnvelope = 0.0f;
  mDequeHead = mDequeTail = mDequeClock = 0;
  std::memset(mAverageRing, 0, sizeof mAverageRing);
  mAverageIndex = 0;
  mAverageSum = 0.0;
  mAverageNonZero = 0;
  std::memset(mOverRing, 0, sizeof mOverRing);
  mOverIndex = 0;

  mTruePeakDelay = 0;
  if (delay <= 0) {
    mPeakWindowLength = mAverageLength = 1;
  } else if (truePeak) {
    mTruePeakDelay = std::max(0, delay - attackLength - kTruePeakWindow);
    mPeakWindowLength = delay - mTruePeakDelay + 1;
    mAverageLength = delay - mTruePeakDelay - (kTruePeakWindow - 1);
  } else {
    mPeakWindowLength = mAverageLength = attackLength + 1;
  }
}
