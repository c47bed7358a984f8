#pragma once
// The Limiter's detector: turns the level above the ceiling (the "over", in dB) into a gain
// reduction in dB (>= 0). Undelayed, a hold-and-release envelope follows the current input.
// Delayed, a sliding maximum, a peak follower and a moving average shape a reduction that is
// complete on the sample where a peak is output. Both ride a slow envelope of the newest input.
// Every index and counter lives in a 1024-entry ring and wraps with it, so none can overflow.

#include <algorithm>
#include <cstdint>

class LimiterDetector {
 public:
  // Every window and delay stays below this (the lookahead length is at most 960).
  static constexpr int kRingSize = 1024;

  // Rate-dependent constants; leaves the state alone.
  void Prepare(double sampleRate);

  // Clears the state and lines the windows up with an audio delay of `delay` samples (0 or the
  // lookahead length), with or without true-peak detection; attackLength is n, 1..delay.
  void Reset(int delay, bool truePeak, int attackLength);

  // Undelayed: the reduction for the over of the current input.
  float ProcessUndelayed(float over);

  // With true peak: the estimate's over delayed by e samples, which lines its window up with the
  // delayed output. Gives ProcessDelayed its first argument.
  float DelayTruePeakOver(float over);

  // Delayed: lookaheadOver is the detector value v (see the processor), newestOver the over of
  // the newest input, which drives the slow envelope.
  float ProcessDelayed(float lookaheadOver, float newestOver);

 private:
  static constexpr std::uint32_t kRingMask = kRingSize - 1;

  // Envelopes that release below this many dB snap to 0, so silence ends with no reduction at all.
  static constexpr float kSnapToZeroDb = 1e-5f;
  // The slow envelope starts 2 dB above the ceiling, and 2 dB is the offset of its release curve.
  static constexpr float kSlowKneeDb = 2.0f;
  static constexpr float kSlowReleaseShapeDb = 2.0f;

  float SlidingMaximum(float value);
  float FollowPeak(float maximum);
  float MovingAverage(float value);
  float SlowEnvelope(float over);

  // Constants from Prepare.
  int mSlowHoldLength = 0;
  float mSlowAttack = 0.0f;
  float mSlowReleaseRate = 0.0f;
  float mPeakFollowerRelease = 0.0f;
  int mFastHoldLength = 0;
  float mFastRelease = 0.0f;

  // Windows from Reset: e, W1, W2.
  int mTruePeakDelay = 0;
  int mPeakWindowLength = 1;
  int mAverageLength = 1;

  float mOverRing[kRingSize] = {};
  std::uint32_t mOverIndex = 0;

  // Monotonic deque of (value, stamp) pairs; stamps count modulo the ring size, which is safe
  // because no entry is older than W1 < 1024.
  float mDequeValues[kRingSize] = {};
  std::uint32_t mDequeStamps[kRingSize] = {};
  std::uint32_t mDequeHead = 0;
  std::uint32_t mDequeTail = 0;
  std::uint32_t mDequeClock = 0;

  float mPeakFollower = 0.0f;

  float mAverageRing[kRingSize] = {};
  std::uint32_t mAverageIndex = 0;
  double mAverageSum = 0.0;
  int mAverageNonZero = 0;  // nonzero values in the average's window, 0..W2

  float mFastEnvelope = 0.0f;
  int mFastHold = 0;

  float mSlowHeld = 0.0f;
  int mSlowHold = 0;
  float mSlowStage = 0.0f;
  float mSlowEnvelope = 0.0f;
};

// The steps run once a sample: defined here, so that the processor's frame loop compiles them in.

inline float LimiterDetector::ProcessUndelayed(float over) {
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

inline float LimiterDetector::DelayTruePeakOver(float over) {
  mOverRing[mOverIndex] = over;
  const float delayed = mOverRing[(mOverIndex - mTruePeakDelay) & kRingMask];
  mOverIndex = (mOverIndex + 1) & kRingMask;
  return delayed;
}

inline float LimiterDetector::ProcessDelayed(float lookaheadOver, float newestOver) {
  const float average = MovingAverage(FollowPeak(SlidingMaximum(lookaheadOver)));
  return std::max(average, SlowEnvelope(newestOver));
}

inline float LimiterDetector::SlidingMaximum(float value) {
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

inline float LimiterDetector::FollowPeak(float maximum) {
  if (maximum >= mPeakFollower) {
    mPeakFollower = maximum;
  } else {
    mPeakFollower = maximum + (mPeakFollower - maximum) * mPeakFollowerRelease;
    if (mPeakFollower < kSnapToZeroDb) mPeakFollower = 0.0f;
  }
  return mPeakFollower;
}

inline float LimiterDetector::MovingAverage(float value) {
  const float old = mAverageRing[(mAverageIndex - mAverageLength) & kRingMask];
  mAverageSum += static_cast<double>(value) - static_cast<double>(old);
  mAverageNonZero += (value != 0.0f ? 1 : 0) - (old != 0.0f ? 1 : 0);
  mAverageRing[mAverageIndex] = value;
  mAverageIndex = (mAverageIndex + 1) & kRingMask;
  // Once the window holds only zeros, rounding residue must not linger as a reduction.
  if (mAverageNonZero == 0) mAverageSum = 0.0;
  return static_cast<float>(std::max(0.0, mAverageSum / mAverageLength));
}

inline float LimiterDetector::SlowEnvelope(float over) {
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
