#pragma once
// Real-input FFT of N = 2048 or 512 points.
//
// Spectra are two float arrays of N/2 + 1 bins (real parts, imaginary parts); bin k stands for
// k * sampleRate / N. Forward is the unnormalised DFT with the negative exponent, so a constant 1
// gives bin 0 = N. Inverse (2048 points only) carries the 1/N and ignores the imaginary parts of
// bins 0 and N/2. All storage is inline: nothing is allocated, ever. The work buffer lives in the
// instance, so one instance serves one thread at a time; the outputs serve as scratch before the
// result goes in, so they never overlap the inputs.

#include <cstddef>
#include <cstdint>

#include "src/dsp/simd/simd_path.h"

template <int N>
class RealFFT {
  static_assert(N == 2048 || N == 512, "RealFFT exists for 2048 and 512 points");

 public:
  static constexpr int kSize = N;
  static constexpr int kComplexSize = N / 2;  // M: the real input packed as M complex values
  static constexpr int kBins = N / 2 + 1;
  // The radix-2 passes run the spans below this on columns, the others in natural order.
  static constexpr int kFirstNaturalSpan = N / 32;

  // path: the instruction set of the butterflies and of the packing (the same bits on each).
  explicit RealFFT(SimdPath path = DefaultSimdPath());

  // input: N samples in time order; outRe, outIm: N/2 + 1 floats each, not overlapping the input.
  void Forward(const float* input, float* outRe, float* outIm);

  // inRe, inIm: 1025 floats each (a Hermitian spectrum); output: 2048 samples, not overlapping
  // the inputs.
  void Inverse(const float* inRe, const float* inIm, float* output) requires(N == 2048);

  // The same for a spectrum whose imaginary parts are all +0 (given only its real parts, 1025
  // floats): the same bits as Inverse with those zeros, without the work on them.
  void InverseOfReal(const float* inRe, float* output) requires(N == 2048);

 private:
  static constexpr int M = kComplexSize;

  template <bool RealSpectrum>
  void InverseOf(const float* inRe, const float* inIm, float* output) requires(N == 2048);

  std::uint64_t mBitReverse[M];
  DSP_ALIGNED float mCos[M];  // cos(-2 pi j / N)
  DSP_ALIGNED float mSin[M];  // sin(-2 pi j / N)
  DSP_ALIGNED float mWorkRe[M];
  DSP_ALIGNED float mWorkIm[M];
  // Those of each natural-order pass (real_fft.cpp) laid out contiguously (span s from offset s,
  // so the wide ones start aligned), copied from mCos and mSin (negated for the inverse):
  DSP_ALIGNED float mPassCos[M];
  DSP_ALIGNED float mPassSin[M];
  DSP_ALIGNED float mPassSinInverse[M];
  DSP_ALIGNED float mPassCosInverse[M];  // the inverse's: from span kFirstNaturalSpan on, in its lane order
  // The same for the column spans, each value repeated across the lanes of the path (span s from
  // row s of that many floats), for butterflies that take one twiddle across a vector: loaded
  // whole, so -0 stays -0.
  DSP_ALIGNED float mColumnCos[M];
  DSP_ALIGNED float mColumnSin[M];
  DSP_ALIGNED float mColumnSinInverse[M];
  SimdPath mPath;
};

using RealFFT2048 = RealFFT<2048>;
using RealFFT512 = RealFFT<512>;

extern template class RealFFT<2048>;
extern template class RealFFT<512>;
