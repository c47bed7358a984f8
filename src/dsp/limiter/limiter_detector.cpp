#include "src/dsp/limiter/limiter_detector.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "src/dsp/rounding.h"

namespace {

// Envelopes that release below this many dB snap to 0, so silence ends with no reduction at all.
constexpr float kSnapToZeroDb = 1e-5f;

// The slow envelope starts 2 dB above the ceiling, and 2 dB is the offset of its release curve.
constexpr float kSlowKneeDb = 2.0f;
constexpr float kSlowReleaseShapeDb = 2.0f;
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

float LimiterDetector::ProcessUndelayed(float over) {
  if (over >= mFastEnvelope) {
    mFastEnvelope = over;
    mFastHold = mFastHoldLength;
  } else if (mFastHold > 0) {
    --mFastHold;
  } else {
    mFastEnvelope = over + (mFastEnvelope - over) * mFastRelease;
    if (mFastEnvelope < kSnapToZeroDb) mFastEnvelope = 0.0f;
  }
  return std::max(mFastEnvelope, SlowEnvelope(over));
}

float LimiterDetector::DelayTruePeakOver(float over) {
  mOverRing[mOverIndex] = over;
  const float delayed = mOverRing[(mOverIndex - mTruePeakDelay) & kRingMask];
  mOverIndex = (mOverIndex + 1) & kRingMask;
  return delayed;
}

float LimiterDetector::ProcessDelayed(float lookaheadOver, float newestOver) {
  const float average = MovingAverage(FollowPeak(SlidingMaximum(lookaheadOver)));
  return std::max(average, SlowEnvelope(newestOver));
}

float LimiterDetector::SlidingMaximum(float value) {
  while (mDequeHead != mDequeTail && value >= mDequeValues[(mDequeTail - 1) & kRingMask])
    mDequeTail = (mDequeTail - 1) & kRingMask;
  mDequeValues[mDequeTail] = value;
  mDequeStamps[mDequeTail] = mDequeClock;
  mDequeTail = (mDequeTail + 1) & kRingMask;
  while (((mDequeClock - mDequeStamps[mDequeHead]) & kRingMask) >= static_cast<std::uint32_t>(mPeakWindowLength))
    mDequeHead = (mDequeHead + 1) & kRingMask;
  mDequeClock = (mDequeClock + 1) & kRingMask;
  return mDequeValues[mDequeHead];
}

float LimiterDetector::FollowPeak(float maximum) {
  if (maximum >= mPeakFollower) {
    mPeakFollower = maximum;
  } else {
    mPeakFollower = maximum + (mPeakFollower - maximum) * mPeakFollowerRelease;
    if (mPeakFollower < kSnapToZeroDb) mPeakFollower = 0.0f;
  }
  return mPeakFollower;
}

float LimiterDetector::MovingAverage(float value) {
  const float old = mAverageRing[(mAverageIndex - mAverageLength) & kRingMask];
  mAverageSum += static_cast<double>(value) - static_cast<double>(old);
  mAverageNonZero += (value != 0.0f ? 1 : 0) - (old != 0.0f ? 1 : 0);
  mAverageRing[mAverageIndex] = value;
  mAverageIndex = (mAverageIndex + 1) & kRingMask;
  // Once the window holds only zeros, rounding residue must not linger as a reduction.
  if (mAverageNonZero == 0) mAverageSum = 0.0;
  return static_cast<float>(std::max(0.0, mAverageSum / mAverageLength));
}

float LimiterDetector::SlowEnvelope(float over) {
  if (over >= mSlowHeld) {
    mSlowHeld = over;
    mSlowHold = mSlowHoldLength;
  } else if (mSlowHold > 0) {
    --mSlowHold;
    over = mSlowHeld;
  } else {
    mSlowHeld = over;
  }
  const float knee = std::max(0.0f, over - kSlowKneeDb);
  if (knee > mSlowEnvelope) {
    // Two cascaded one-pole stages; the second never falls while attacking.
    mSlowStage += (knee - mSlowStage) * mSlowAttack;
    mSlowEnvelope += (std::max(mSlowEnvelope, mSlowStage) - mSlowEnvelope) * mSlowAttack;
  } else if (mSlowEnvelope > 0.0f) {
    // Falls by 16 S/(2 + S) dB per second at level S: near 16 dB/s when deep, exponential when shallow.
    mSlowEnvelope -= mSlowEnvelope * mSlowReleaseRate / (kSlowReleaseShapeDb + mSlowEnvelope);
    if (std::max(kSnapToZeroDb, knee) > mSlowEnvelope) mSlowEnvelope = knee;
    mSlowStage = std::min(mSlowStage, mSlowEnvelope);
  }
  return mSlowEnvelope;
}
