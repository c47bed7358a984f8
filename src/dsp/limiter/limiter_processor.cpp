#include "src/dsp/limiter/limiter_processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "src/dsp/guarded_inputs.h"
#include "src/dsp/input_guard.h"
#include "src/dsp/rounding.h"

namespace {

constexpr double kDefaultSampleRate = 48000.0;

// The lookahead delay: 1.5 ms, kept between 40 and 960 samples so every window fits the rings.
constexpr double kLookaheadSeconds = 0.0015;
constexpr double kMinLookahead = 40.0;
constexpr double kMaxLookahead = 960.0;
static_assert(kMaxLookahead < LimiterProcessor::kRingSize);

// The delayed detector looks 0.25 ms ahead of the output: the attack of a single peak.
constexpr double kAttackSeconds = 0.00025;
constexpr double kGlideSeconds = 0.02;      // time constant of threshold and ceiling moves
constexpr double kGlideSnapDb = 0.001;      // a glide this close to its target ends on it
constexpr double kFadeSeconds = 0.0025;     // the fades around a reconfiguration

// The detector aims 0.0005 dB below the ceiling, so a limited peak is not clipped by the clamp.
const float kDetectMargin = static_cast<float>(std::pow(10.0, -0.000025));

// Decibels and natural logarithms of amplitude: 20 log10(x) = kDbPerNeper ln(x). The natural
// exponential and logarithm are the fast ones of the C library.
constexpr float kDbPerNeper = 8.68588963806503655f;

float DbToGain(float db) { return std::exp(db * (1.0f / kDbPerNeper)); }

float GainToDb(float gain) { return kDbPerNeper * std::log(gain); }

}  // namespace

LimiterProcessor::LimiterProcessor() { Prepare(kDefaultSampleRate); }

void LimiterProcessor::Prepare(double sampleRate) {
  if (!(sampleRate > 0.0) || !std::isfinite(sampleRate)) sampleRate = kDefaultSampleRate;
  mSampleRate = sampleRate;
  mLookaheadLength =
      static_cast<int>(RoundHalfAwayClamped(kLookaheadSeconds * sampleRate, kMinLookahead, kMaxLookahead));
  mAttackLength = static_cast<int>(RoundHalfAwayClamped(kAttackSeconds * sampleRate, 1.0, mLookaheadLength));
  mParamSmoothing = 1.0 - std::exp(-1.0 / (kGlideSeconds * sampleRate));
  mFadeStep = static_cast<float>(1.0 / (kFadeSeconds * sampleRate));
  mDetector.Prepare(sampleRate);
  DesignTruePeakFilters();
  Reconfigure();
}

void LimiterProcessor::DesignTruePeakFilters() {
  mTruePeakTaps = ::DesignTruePeakFilters();
  mRunTaps = TruePeakRunTaps(mTruePeakTaps);
}

void LimiterProcessor::SetSettings(const LimiterSettings& settings) {
  mSettings = ValidateLimiterSettings(settings);
  const int delay = IsLimiterDelayed(mSettings) ? mLookaheadLength : 0;
  if (delay != mActiveDelay || mSettings.truePeak != mActiveTruePeak) mReconfigurePending = true;
}

void LimiterProcessor::Reconfigure() {
  std::memset(mDelayRing, 0, sizeof mDelayRing);
  mRingIndex = 0;
  for (int c = 0; c < kMaxChannels; ++c) {
    mInputHistory[c] = TruePeakHistory{};
    mOutputHistory[c] = TruePeakHistory{};
    mInputPhaseState[c] = mOutputPhaseState[c] = 0.0f;
  }
  mSmoothedThresholdDb = mSettings.thresholdDb;
  mSmoothedCeilingDb = mSettings.ceilingDb;
  UpdateLevels();
  mActiveDelay = IsLimiterDelayed(mSettings) ? mLookaheadLength : 0;
  mActiveTruePeak = mSettings.truePeak;
  mFadeGain = 1.0f;
  mRefillCount = 0;
  mReconfigurePending = false;
  Reset();
}

void LimiterProcessor::Reset() {
  ResetDetector();
  mPeakReductionDb = 0.0f;
  mPeakOutput = 0.0f;
}

// The part of Reset that also ends a faded switch.
void LimiterProcessor::ResetDetector() {
  mDetector.Reset(mActiveDelay, mActiveTruePeak, mAttackLength);
  mWarmupCount = mActiveDelay;
}

void LimiterProcessor::MuteUntilRefilled() {
  if (mActiveDelay <= 0) return;
  mFadeGain = 0.0f;
  mRefillCount = mActiveDelay;
}

LimiterMeterPeaks LimiterProcessor::TakeMeterPeaks() {
  const LimiterMeterPeaks peaks{mPeakReductionDb, mPeakOutput};
  mPeakReductionDb = 0.0f;
  mPeakOutput = 0.0f;
  return peaks;
}

float LimiterProcessor::EstimateTruePeak(const TruePeakHistory* histories, int numChannels,
                                         float* phaseState) const {
  return ::EstimateTruePeak(mTruePeakTaps, histories, numChannels, phaseState);
}

void LimiterProcessor::UpdateLevels() {
  const float thresholdDb = static_cast<float>(mSmoothedThresholdDb);
  const float ceilingDb = static_cast<float>(mSmoothedCeilingDb);
  mDrive = DbToGain(ceilingDb - thresholdDb);
  mCeilingGain = DbToGain(ceilingDb);
  mDetectThreshold = mCeilingGain * kDetectMargin;
}

DSP_INLINE void LimiterProcessor::Glide() {
  const double thresholdDb = mSettings.thresholdDb;
  const double ceilingDb = mSettings.ceilingDb;
  if (mSmoothedThresholdDb == thresholdDb && mSmoothedCeilingDb == ceilingDb) return;
  mSmoothedThresholdDb += (thresholdDb - mSmoothedThresholdDb) * mParamSmoothing;
  mSmoothedCeilingDb += (ceilingDb - mSmoothedCeilingDb) * mParamSmoothing;
  if (std::fabs(thresholdDb - mSmoothedThresholdDb) < kGlideSnapDb) mSmoothedThresholdDb = thresholdDb;
  if (std::fabs(ceilingDb - mSmoothedCeilingDb) < kGlideSnapDb) mSmoothedCeilingDb = ceilingDb;
  UpdateLevels();
}

DSP_INLINE void LimiterProcessor::AdvanceFade() {
  if (mReconfigurePending) {
    mFadeGain -= mFadeStep;
    if (mFadeGain <= 0.0f) {
      // Silent now: take the new configuration; the delay ring and histories keep running.
      mFadeGain = 0.0f;
      mReconfigurePending = false;
      mActiveDelay = IsLimiterDelayed(mSettings) ? mLookaheadLength : 0;
      mActiveTruePeak = mSettings.truePeak;
      ResetDetector();
      mRefillCount = mActiveDelay;
    }
  } else if (mRefillCount > 0) {
    --mRefillCount;
  } else if (mFadeGain < 1.0f) {
    mFadeGain = std::min(1.0f, mFadeGain + mFadeStep);
  }
}

void LimiterProcessor::LoadRun(const double* const* inputs, int channels, int first, int frames) {
  for (int c = 0; c < channels; ++c) {
    float* run = mRunInput[c];
    std::memcpy(run, mInputHistory[c].Window() + 1, sizeof(float) * kRunPast);
    for (int i = 0; i < frames; ++i) run[kRunPast + i] = static_cast<float>(GuardedInput(inputs[c][first + i]));
  }
}

void LimiterProcessor::FinishRun(int channels, int frames) {
  for (int c = 0; c < channels; ++c) mInputHistory[c].PushRun(mRunInput[c] + kRunPast, frames);
}

DSP_INLINE LimiterProcessor::FrameStart LimiterProcessor::StartFrame(int channels, int frame) {
  Glide();
  AdvanceFade();
  mRingIndex = (mRingIndex + 1) & kRingMask;
  float samplePeak = 0.0f;
  for (int c = 0; c < channels; ++c) {
    const float x = mRunInput[c][kRunPast + frame];
    mDelayRing[c][mRingIndex] = x;
    samplePeak = std::max(samplePeak, std::fabs(x));
  }
  const int warmup = mWarmupCount;
  if (mWarmupCount > 0) --mWarmupCount;
  return {mRingIndex, samplePeak, warmup};
}

DSP_INLINE float LimiterProcessor::Over(float level) const {
  const float driven = level * mDrive;
  return driven > mDetectThreshold ? GainToDb(driven / mDetectThreshold) : 0.0f;
}

DSP_INLINE float LimiterProcessor::Reduction(const FrameStart& start, int channels, int frame,
                                             const float* truePeakLevels) {
  if (mActiveDelay == 0) return mDetector.ProcessUndelayed(Over(start.samplePeak));
  float level = start.samplePeak;
  if (mActiveTruePeak) {
    const float* windows[kMaxChannels] = {mRunInput[0] + frame, mRunInput[1] + frame};
    level = truePeakLevels != nullptr ? truePeakLevels[frame]
                                      : EstimateTruePeakAt(mTruePeakTaps, windows, channels, mInputPhaseState);
  }
  const float over = Over(level);
  if (mActiveTruePeak) return mDetector.ProcessDelayed(mDetector.DelayTruePeakOver(over), over);
  // The input sample that will be output n samples from now.
  const std::uint32_t ahead = (start.writeIndex - mActiveDelay + mAttackLength) & kRingMask;
  float aheadPeak = 0.0f;
  for (int c = 0; c < channels; ++c) aheadPeak = std::max(aheadPeak, std::fabs(mDelayRing[c][ahead]));
  return mDetector.ProcessDelayed(Over(aheadPeak), over);
}

int LimiterProcessor::Channels(const double* const* inputs, const double* const* outputs, int numChannels,
                               int numFrames) {
  if (numFrames <= 0 || numChannels <= 0 || inputs == nullptr || outputs == nullptr) return 0;
  const int channels = std::min(numChannels, kMaxChannels);
  for (int c = 0; c < channels; ++c)
    if (inputs[c] == nullptr || outputs[c] == nullptr) return 0;
  return channels;
}

void LimiterProcessor::ProcessBlock(const double* const* inputs, double* const* outputs, int numChannels,
                                    int numFrames, double* const* dryOutputs) {
  const int channels = Channels(inputs, outputs, numChannels, numFrames);
  const int frames = channels > 0 ? numFrames : 0;
  for (int first = 0; first < frames; first += kRunLength) {
    const int n = std::min(kRunLength, frames - first);
    LoadRun(inputs, channels, first, n);
    // Unless a switch is pending the configuration holds for the run, and the true-peak estimates
    // of its inputs and outputs are made for all its frames at once; around a switch, frame by frame.
    const bool runTruePeak = !mReconfigurePending && mActiveDelay > 0 && mActiveTruePeak;
    if (runTruePeak) {
      const float* windows[kMaxChannels] = {mRunInput[0], mRunInput[1]};
      EstimateTruePeakRun(mPath, mRunTaps, windows, channels, n, mInputPhaseState, mRunLevels);
      for (int c = 0; c < channels; ++c)
        std::memcpy(mRunOutput[c], mOutputHistory[c].Window() + 1, sizeof(float) * kRunPast);
    }
    for (int i = 0; i < n; ++i) {
      const FrameStart start = StartFrame(channels, i);
      const float reductionDb = Reduction(start, channels, i, runTruePeak ? mRunLevels : nullptr);
      const bool warming = start.warmup > 0;
      // While warming up the delay line holds audio the detector has not seen: no drive, no clamp.
      float gain = 1.0f;
      if (!warming) gain = reductionDb > 0.0f ? DbToGain(-reductionDb) * mDrive : mDrive;
      float clampDb = 0.0f;
      float outputPeak = 0.0f;
      const std::uint32_t read = (start.writeIndex - mActiveDelay) & kRingMask;
      for (int c = 0; c < channels; ++c) {
        const float delayed = mDelayRing[c][read];
        if (dryOutputs != nullptr) dryOutputs[c][first + i] = delayed * mFadeGain;
        float y = delayed * gain * mFadeGain;
        if (!warming && std::fabs(y) > mCeilingGain) {
          // Undelayed, the clamp is part of the limiting and its overshoot is metered.
          if (mActiveDelay == 0) clampDb = std::max(clampDb, GainToDb(std::fabs(y) / mCeilingGain));
          y = std::copysign(mCeilingGain, y);
        }
        outputs[c][first + i] = y;
        outputPeak = std::max(outputPeak, std::fabs(y));
        if (runTruePeak)
          mRunOutput[c][kRunPast + i] = y;
        else if (mActiveTruePeak)
          mOutputHistory[c].Push(y);
      }
      if (!warming) mPeakReductionDb = std::max(mPeakReductionDb, reductionDb + clampDb);
      if (mMeteringActive && mActiveTruePeak && !runTruePeak)
        outputPeak = std::max(outputPeak, EstimateTruePeak(mOutputHistory, channels, mOutputPhaseState));
      mPeakOutput = std::max(mPeakOutput, outputPeak);
    }
    FinishRun(channels, n);
    if (runTruePeak) {
      // The largest of the output estimates joins the meter's maximum; the order of a maximum does
      // not matter.
      if (mMeteringActive) {
        const float* windows[kMaxChannels] = {mRunOutput[0], mRunOutput[1]};
        EstimateTruePeakRun(mPath, mRunTaps, windows, channels, n, mOutputPhaseState, mRunLevels);
        for (int i = 0; i < n; ++i) mPeakOutput = std::max(mPeakOutput, mRunLevels[i]);
      }
      for (int c = 0; c < channels; ++c) mOutputHistory[c].PushRun(mRunOutput[c] + kRunPast, n);
    }
  }
}

void LimiterProcessor::ProcessInactive(const double* const* inputs, double* const* outputs, int numChannels,
                                       int numFrames, double* const* dryOutputs) {
  const int channels = Channels(inputs, outputs, numChannels, numFrames);
  const int frames = channels > 0 ? numFrames : 0;
  for (int first = 0; first < frames;) {
    // Settled (no glide, no fade, no switch to come) the frames only pass the delay line.
    const bool settled = !mReconfigurePending && mRefillCount == 0 && mFadeGain >= 1.0f &&
                         mSmoothedThresholdDb == mSettings.thresholdDb && mSmoothedCeilingDb == mSettings.ceilingDb;
    if (settled) {
      const int n = std::min(frames - first, kRingSize - mActiveDelay);
      PassDelayLine(inputs, outputs, dryOutputs, channels, first, n);
      first += n;
      continue;
    }
    const int n = std::min(kRunLength, frames - first);
    LoadRun(inputs, channels, first, n);
    for (int i = 0; i < n; ++i) {
      const FrameStart start = StartFrame(channels, i);
      const std::uint32_t read = (start.writeIndex - mActiveDelay) & kRingMask;
      float outputPeak = 0.0f;
      for (int c = 0; c < channels; ++c) {
        const float y = mDelayRing[c][read] * mFadeGain;
        if (dryOutputs != nullptr) dryOutputs[c][first + i] = y;
        outputs[c][first + i] = y;
        outputPeak = std::max(outputPeak, std::fabs(y));
      }
      mPeakOutput = std::max(mPeakOutput, outputPeak);
    }
    FinishRun(channels, n);
    first += n;
  }
}

namespace {

using namespace dsp_simd;

// out[i] (and dry[i], when given) = in[i]; returns the largest |in[i]| and peak.
template <class V>
DSP_INLINE float WriteOutputs(const float* in, double* out, double* dry, int count, float peak) {
  constexpr int kHalf = kLanes<V> / 2;
  V largest = Broadcast<V>(peak);
  int i = 0;
  for (; i + kLanes<V> <= count; i += kLanes<V>) {
    const V y = Load<V>(in + i);
    const auto low = LowToDouble(y), high = HighToDouble(y);
    std::memcpy(out + i, &low, sizeof low);
    std::memcpy(out + i + kHalf, &high, sizeof high);
    if (dry != nullptr) {
      std::memcpy(dry + i, &low, sizeof low);
      std::memcpy(dry + i + kHalf, &high, sizeof high);
    }
    largest = Max(largest, Magnitude(y));
  }
  for (int lane = 0; lane < kLanes<V>; ++lane) peak = std::max(peak, largest[lane]);
  for (; i < count; ++i) {
    out[i] = in[i];
    if (dry != nullptr) dry[i] = in[i];
    peak = std::max(peak, std::fabs(in[i]));
  }
  return peak;
}

// f(ring position, run position, length) over the (one or two) contiguous pieces of count ring
// entries from `start` on.
template <class F>
DSP_INLINE void ForRingPieces(std::uint32_t start, int count, F&& f) {
  const int first = std::min(count, static_cast<int>(LimiterProcessor::kRingSize - start));
  f(static_cast<int>(start), 0, first);
  if (first < count) f(0, first, count - first);
}

}  // namespace

void LimiterProcessor::PassDelayLine(const double* const* inputs, double* const* outputs, double* const* dryOutputs,
                                     int channels, int first, int frames) {
  // The frames are written before any is read, which is safe as no more than the ring less the
  // delay pass at once; the fade stands at 1, so each output is the delayed input itself.
  const std::uint32_t write = (mRingIndex + 1) & kRingMask;
  const std::uint32_t read = (write - mActiveDelay) & kRingMask;
  float peak = mPeakOutput;
  for (int c = 0; c < channels; ++c) {
    float* ring = mDelayRing[c];
    RunOnPath(mPath, [&]<class V>() DSP_LOOP {
      ForRingPieces(write, frames, [&](int at, int offset, int length) DSP_LOOP {
        dsp_inputs::ReadGuarded<V>(inputs[c] + first + offset, ring + at, length);
      });
      ForRingPieces(read, frames, [&](int at, int offset, int length) DSP_LOOP {
        double* dry = dryOutputs != nullptr ? dryOutputs[c] + first + offset : nullptr;
        peak = WriteOutputs<V>(ring + at, outputs[c] + first + offset, dry, length, peak);
      });
    });
    // The input history takes the last (up to 32) values, as one by one.
    const int kept = std::min(frames, kTruePeakTapCount);
    float last[kTruePeakTapCount];
    for (int i = 0; i < kept; ++i) last[i] = ring[(write + frames - kept + i) & kRingMask];
    mInputHistory[c].PushRun(last, kept);
  }
  mPeakOutput = peak;
  mRingIndex = (mRingIndex + frames) & kRingMask;
  mWarmupCount = std::max(0, mWarmupCount - frames);
}
