#pragma once
// The Limiter's detector: turns the level above the ceiling (the "over", in dB) into a gain
// reduction in dB (>= 0). Undelayed, a hold-and-release envelope follows the current input.
// Delayed, a sliding maximum, a peak follower and a moving average shape a reduction that is
// complete on the sample where a peak is output. Both ride a slow envelope of the newest input.
// Every index and counter lives in a 1024-entry ring and wraps with it, so none can overflow.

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
