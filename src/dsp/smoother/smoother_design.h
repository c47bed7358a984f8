#pragma once
// The Smoother's filter design: from the per-bin cut to the log spectrum of a minimum-phase filter
// (through the real cepstrum on the 2048-point grid), and from that to the 512 taps of the kernel.
// Runs on the audio thread; nothing is allocated.

#include "src/dsp/fft/real_fft.h"
#include "src/dsp/simd/simd_path.h"
#include "src/dsp/smoother/smoother_tables.h"

// Kernels are stored reversed: entry 511 multiplies the newest sample, so entry 511 - l holds tap l.
// The identity kernel is 1 in entry 511 and 0 elsewhere.
void MakeIdentityKernel(float* kernel);

class SmootherFilterDesign {
 public:
  SmootherFilterDesign();

  // Smooths the cut (dB, per bin) with a triangle of the given radius per bin, and designs the
  // minimum-phase log spectrum of the filter that realises it.
  void Design(const float* cut, const std::int32_t* smoothRadius);

  // Turns the last design into taps, with a half-cosine fade over the last 128; writes the identity
  // when any tap is not finite.
  void BuildKernel(float* kernel);

  const float* SmoothedCut() const { return mSmoothedCut; }

 private:
  static constexpr int kFadeTaps = 128;

  SimdPath mPath = DefaultSimdPath();  // of the per-bin loops; the transform takes its own too
  RealFFT2048 mDesignFFT;
  DSP_ALIGNED float mTaper[kFadeTaps];  // the fade of taps 384..511
  DSP_ALIGNED float mSmoothedCut[kSmootherBins] = {};
  DSP_ALIGNED float mLogSpecRe[kSmootherBins] = {};  // the imaginary parts are all +0
  DSP_ALIGNED float mMinPhaseRe[kSmootherBins] = {}, mMinPhaseIm[kSmootherBins] = {};
  DSP_ALIGNED float mCepstrum[kSmootherLongSize] = {};
  DSP_ALIGNED float mFoldedCepstrum[kSmootherLongSize] = {};
  DSP_ALIGNED float mImpulse[kSmootherLongSize] = {};
};
