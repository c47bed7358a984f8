#pragma once
// The first two steps of the Smoother's hop: the level of the recent signal in a long (2048-point)
// and a short (512-point) analysis, and the per-bin cut that follows from how far each bin stands
// above its neighbourhood. Runs on the audio thread.

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "src/dsp/fft/real_fft.h"
#include "src/dsp/simd/simd_path.h"
#include "src/dsp/smoother/smoother_tables.h"

class SmootherAnalysis {
 public:
  // Silence: clears the ring of the channel average, the excesses and the cut.
  void Reset();

  // Appends one sample of the channel average.
  void Push(float average) {
    mMonoRing[mRingPos] = average;
    mRingPos = (mRingPos + 1) % kSmootherLongSize;
  }

  // Appends `count` samples (at most the ring's length) in order.
  void PushRun(const float* averages, int count) {
    const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(count), kSmootherLongSize - mRingPos);
    std::memcpy(mMonoRing + mRingPos, averages, sizeof(float) * first);
    std::memcpy(mMonoRing, averages + first, sizeof(float) * (static_cast<std::size_t>(count) - first));
    mRingPos = (mRingPos + static_cast<std::size_t>(count)) % kSmootherLongSize;
  }

  // Levels in dB of the last 2048 and the last 512 samples, Hann-windowed.
  void UpdateSpectra(const SmootherRateTables& rate);

  // Excess over the neighbourhood, soft knee against the threshold curve, depth, the 20 dB limit and
  // per-bin attack/release smoothing into the cut. Returns the largest cut in dB.
  float ComputeCuts(const SmootherRateTables& rate, const SmootherSettingsTables& shape, float depth);

  const float* Excess() const { return mExcess; }  // dB, per bin of the long analysis
  const float* Cut() const { return mCut; }        // dB of attenuation, >= 0

 private:
  SimdPath mPath = DefaultSimdPath();  // of the per-bin loops; the transforms take theirs too
  RealFFT2048 mAnalysisFFT;
  RealFFT512 mAnalysisFFT512;
  std::size_t mRingPos = 0;  // next write position in mMonoRing
  DSP_ALIGNED float mMonoRing[kSmootherLongSize] = {};
  DSP_ALIGNED float mFrame2048[kSmootherLongSize] = {};
  DSP_ALIGNED float mRe2048[kSmootherBins] = {}, mIm2048[kSmootherBins] = {};
  DSP_ALIGNED float mLevel2048[kSmootherBins] = {};
  DSP_ALIGNED float mFrame512[kSmootherShortSize] = {};
  DSP_ALIGNED float mRe512[kSmootherShortBins] = {}, mIm512[kSmootherShortBins] = {};
  DSP_ALIGNED float mLevel512[kSmootherShortBins] = {};
  // Padded: the cut computation reads it a whole vector at a time from any bin.
  DSP_ALIGNED float mExcess512[kSmootherShortBins + 16] = {};
  // The prefix sums are padded: the reference reads two whole vectors from a bound on.
  static constexpr int kPrefixPadding = 32;
  DSP_ALIGNED float mEnvelope512[kSmootherShortBins] = {};
  DSP_ALIGNED float mPrefix512[kSmootherShortBins + 1 + kPrefixPadding] = {};
  DSP_ALIGNED float mEnvelope2048[kSmootherBins] = {};
  DSP_ALIGNED float mPrefix2048[kSmootherBins + 1 + kPrefixPadding] = {};
  DSP_ALIGNED float mExcess[kSmootherBins] = {};
  DSP_ALIGNED float mCut[kSmootherBins] = {};
};
