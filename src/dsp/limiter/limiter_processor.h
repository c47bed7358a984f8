#pragma once
// LimiterProcessor: a stereo-linked peak limiter that drives the signal by the distance between
// threshold and ceiling and keeps the output at or below the ceiling. Undelayed, or through a
// 1.5 ms lookahead delay line (lookahead or true-peak detection on), so the detector sees peaks
// before they are output. A change between configurations fades out over 2.5 ms, switches, stays
// silent until the delay line holds fresh samples and fades in over 2.5 ms.
//
// Thread rule: the owner keeps calls from overlapping. Prepare (and a SetSettings before it) comes
// from its reset handler, the rest from the audio callback, SetSettings again before every block.
// Only Prepare computes sines and exponentials of the set-up; nothing here allocates or locks.

#include <cstdint>

#include "src/dsp/limiter/limiter_detector.h"
#include "src/dsp/limiter/limiter_settings.h"
#include "src/dsp/limiter/limiter_true_peak.h"

class LimiterProcessor {
 public:
  static constexpr int kMaxChannels = 2;
  static constexpr int kRingSize = LimiterDetector::kRingSize;

  // Usable at once: prepared for 48 kHz with the default settings.
  LimiterProcessor();

  // Sets the rate-dependent values (a rate <= 0 or not a number counts as 48000), designs the
  // true-peak interpolators and applies the stored settings at once, without a fade.
  void Prepare(double sampleRate);

  // Validates and stores the settings. Threshold and ceiling then glide; a change of delay or of
  // true-peak detection is carried out by the processing with a fade, and once requested it runs
  // even if the settings return before the fade-out ends.
  void SetSettings(const LimiterSettings& settings);

  // Applies the stored settings at once: clears the delay line and the histories.
  void Reconfigure();

  // Clears the detector and the meters and restarts the warm-up; the delay line keeps running.
  void Reset();

  // After Reset on the owner's reset requests: with a delay, silence until the delay line holds
  // that many new samples, then a fade-in. Without a delay nothing changes.
  void MuteUntilRefilled();

  // L, the lookahead length in samples: the audio delay while lookahead or true peak is on.
  int GetLookaheadLength() const { return mLookaheadLength; }

  // The owner sets it before every block: true while its meters are shown.
  void SetMeteringActive(bool active) { mMeteringActive = active; }

  // The largest reduction and output peak since the last call; clears both.
  LimiterMeterPeaks TakeMeterPeaks();

  // Limits numFrames frames of clamp(numChannels, 1, 2) channels; outputs may be the inputs.
  // dryOutputs, when given, receives the delayed input times the fade gain, without drive or
  // reduction: what the owner fades against when the section is switched.
  void ProcessBlock(const double* const* inputs, double* const* outputs, int numChannels, int numFrames,
                    double* const* dryOutputs = nullptr);

  // While the section is off: only the delay and the fades, so the latency stays in place.
  void ProcessInactive(const double* const* inputs, double* const* outputs, int numChannels, int numFrames,
                       double* const* dryOutputs = nullptr);

  // The estimated true peak over the channels at the current position of their histories.
  float EstimateTruePeak(const TruePeakHistory* histories, int numChannels, float* phaseState) const;

 private:
  static constexpr std::uint32_t kRingMask = kRingSize - 1;


  // What the first steps of a frame leave for the rest of it.
  struct FrameStart {
    std::uint32_t writeIndex;  // where this frame's input went in the delay ring
    float samplePeak;          // largest |input| over the channels
    int warmup;                // warm-up count before this frame; > 0 means no drive, no clamp
  };

  // Frames are processed in runs: their inputs are read (as silence where not usable) before any
  // output of the run is written, and the true-peak windows of the run lie in one buffer.
  static constexpr int kRunLength = 64;
  static constexpr int kRunPast = kTruePeakTapCount - 1;  // the values before the run in its windows
  // The run estimator reads up to 15 values past the last window.
  static constexpr int kRunBuffer = kRunPast + kRunLength + 16;

  void DesignTruePeakFilters();
  void UpdateLevels();
  void ResetDetector();
  void Glide();
  void AdvanceFade();
  // The run's inputs after the last 31 values of the input histories; FinishRun pushes them.
  void LoadRun(const double* const* inputs, int channels, int first, int frames);
  void FinishRun(int channels, int frames);
  FrameStart StartFrame(int channels, int frame);
  // While the section is off and settled: the frames only pass the delay line, frames <= the ring
  // less the delay.
  void PassDelayLine(const double* const* inputs, double* const* outputs, double* const* dryOutputs, int channels,
                     int first, int frames);
  // truePeakLevels: the run's true-peak estimates when made at once, else null.
  float Reduction(const FrameStart& start, int channels, int frame, const float* truePeakLevels);
  // The level above the ceiling in dB of a linear input level.
  float Over(float level) const;
  static int Channels(const double* const* inputs, const double* const* outputs, int numChannels,
                      int numFrames);

  LimiterSettings mSettings;
  double mSampleRate = 48000.0;
  bool mMeteringActive = false;

  int mLookaheadLength = 0;  // L
  int mAttackLength = 0;     // n: how far the delayed detector looks ahead of the output
  double mParamSmoothing = 0.0;
  float mFadeStep = 0.0f;
  TruePeakFilters mTruePeakTaps{};
  TruePeakRunTaps mRunTaps{mTruePeakTaps};  // the same, across the lanes of the run estimates
  LimiterDetector mDetector;

  double mSmoothedThresholdDb = 0.0;
  double mSmoothedCeilingDb = 0.0;
  float mDrive = 1.0f;
  float mCeilingGain = 1.0f;
  float mDetectThreshold = 1.0f;

  DSP_ALIGNED float mDelayRing[kMaxChannels][kRingSize] = {};
  std::uint32_t mRingIndex = 0;
  int mActiveDelay = 0;  // D: 0 or L
  bool mActiveTruePeak = false;
  bool mReconfigurePending = false;
  float mFadeGain = 1.0f;
  int mRefillCount = 0;
  int mWarmupCount = 0;

  TruePeakHistory mInputHistory[kMaxChannels];
  TruePeakHistory mOutputHistory[kMaxChannels];
  float mInputPhaseState[kMaxChannels] = {};
  float mOutputPhaseState[kMaxChannels] = {};

  float mPeakReductionDb = 0.0f;

  SimdPath mPath = DefaultSimdPath();  // of the true-peak estimates of a run
  DSP_ALIGNED float mRunInput[kMaxChannels][kRunBuffer] = {};
  DSP_ALIGNED float mRunOutput[kMaxChannels][kRunBuffer] = {};
  DSP_ALIGNED float mRunLevels[kRunLength] = {};
  float mPeakOutput = 0.0f;
};
