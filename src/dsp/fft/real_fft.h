#pragma once
// Real-input FFT of N = 2048 or 512 points.
//
// Spectra are two float arrays of N/2 + 1 bins (real parts, imaginary parts); bin k stands for
// k * sampleRate / N. Forward is the unnormalised DFT with the negative exponent, so a constant 1
// gives bin 0 = N. Inverse (2048 points only) carries the 1/N and ignores the imaginary parts of
// bins 0 and N/2. All storage is inline: nothing is allocated, ever. The work buffer lives in the
// instance, so one instance serves one thread at a time.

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

  // path: the instruction set of the butterflies and of the packing (the same bits on each).
  explicit RealFFT(SimdPath path = DefaultSimdPath());

  // input: N samples in time order; outRe, outIm: N/2 + 1 floats each.
  void Forward(const float* input, float* outRe, float* outIm);

  // inRe, inIm: 1025 floats each (a Hermitian spectrum); output: 2048 samples, not overlapping
  // the inputs.
  void Inverse(const float* inRe, const float* inIm, float* output) requires(N == 2048);

 private:
  static constexpr int M = kComplexSize;

  // Radix-2 decimation-in-time passes into the work buffer, unscaled: the M complex values of
  // `interleaved` (real and imaginary parts alternating) are taken in bit-reversed order, the
  // output stands in natural order.
  void ComplexPasses(const float* interleaved, bool inverse);

  std::uint64_t mBitReverse[M];
  DSP_ALIGNED float mCos[M];  // cos(-2 pi j / N)
  DSP_ALIGNED float mSin[M];  // sin(-2 pi j / N)
  DSP_ALIGNED float mWorkRe[M];
  DSP_ALIGNED float mWorkIm[M];
  // The twiddles of each pass laid out contiguously (span s from offset s, so the wide ones start
  // aligned), copied from mCos and mSin (negated for the inverse): the butterflies of a pass read
  // consecutive values.
  DSP_ALIGNED float mPassCos[M];
  DSP_ALIGNED float mPassSin[M];
  DSP_ALIGNED float mPassSinInverse[M];
  // The same for the spans below 16, each value repeated in a row of 16 (span s from row s), for
  // the passes that run them on vectors of independent lanes: loaded whole, so -0 stays -0.
  static constexpr int kSlotLanes = 16;
  DSP_ALIGNED float mSlotCos[kSlotLanes][kSlotLanes];
  DSP_ALIGNED float mSlotSin[kSlotLanes][kSlotLanes];
  DSP_ALIGNED float mSlotSinInverse[kSlotLanes][kSlotLanes];
  SimdPath mPath;
};

using RealFFT2048 = RealFFT<2048>;
using RealFFT512 = RealFFT<512>;

extern template class RealFFT<2048>;
extern template class RealFFT<512>;
