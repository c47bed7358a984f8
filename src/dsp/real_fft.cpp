#include "src/dsp/real_fft.h"

#include <cmath>
#include <numbers>
#include <utility>

template <int N>
RealFFT<N>::RealFFT() : mBitReverse{}, mCos{}, mSin{}, mWorkRe{}, mWorkIm{}, mPassCos{}, mPassSin{} {
  int bits = 0;
  for (int size = 1; size < M; size *= 2) ++bits;
  for (int i = 0; i < M; ++i) {
    std::uint64_t reversed = 0;
    for (int j = 0; j < bits; ++j)
      if (i & (1 << j)) reversed |= std::uint64_t{1} << (bits - 1 - j);
    mBitReverse[i] = reversed;
  }
  // The twiddles are computed in double and stored rounded, so both sizes share exact tables.
  for (int j = 0; j < M; ++j) {
    const double theta = j * (-2.0 * std::numbers::pi) / N;
    mCos[j] = static_cast<float>(std::cos(theta));
    mSin[j] = static_cast<float>(std::sin(theta));
  }
  for (int span = 1; span < M; span *= 2)
    for (int i = 0; i < span; ++i) {
      mPassCos[span - 1 + i] = mCos[i * (M / span)];
      mPassSin[span - 1 + i] = mSin[i * (M / span)];
    }
}

namespace {

// Four floats in one SSE register; each lane does exactly the scalar arithmetic.
typedef float Float4 __attribute__((vector_size(16)));

inline Float4 Load4(const float* p) {
  Float4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline void Store4(float* p, Float4 v) { __builtin_memcpy(p, &v, sizeof v); }

// One radix-2 butterfly: B <- A - W*B, A <- A + W*B, with W = (wr, wi).
template <typename T>
inline void Butterfly(T wr, T wi, T& aRe, T& aIm, T& bRe, T& bIm) {
  const T tr = wr * bRe - wi * bIm;
  const T ti = wi * bRe + wr * bIm;
  bRe = aRe - tr;
  bIm = aIm - ti;
  aRe = aRe + tr;
  aIm = aIm + ti;
}

}  // namespace

template <int N>
void RealFFT<N>::ComplexPasses(bool inverse) {
  const float sigma = inverse ? -1.0f : 1.0f;
  float* re = mWorkRe;
  float* im = mWorkIm;
  // Spans 1 and 2 have too few butterflies per group for vectors.
  for (int span = 1; span <= 2; span *= 2) {
    const float* passCos = mPassCos + span - 1;
    const float* passSin = mPassSin + span - 1;
    for (int group = 0; group < M; group += 2 * span)
      for (int i = 0; i < span; ++i) {
        const int a = group + i;
        const int b = a + span;
        Butterfly(passCos[i], sigma * passSin[i], re[a], im[a], re[b], im[b]);
      }
  }
  const Float4 sigma4 = {sigma, sigma, sigma, sigma};
  for (int span = 4; span < M; span *= 2) {
    const float* passCos = mPassCos + span - 1;
    const float* passSin = mPassSin + span - 1;
    for (int group = 0; group < M; group += 2 * span)
      for (int i = 0; i < span; i += 4) {
        const int a = group + i;
        const int b = a + span;
        Float4 aRe = Load4(re + a), aIm = Load4(im + a), bRe = Load4(re + b), bIm = Load4(im + b);
        Butterfly(Load4(passCos + i), sigma4 * Load4(passSin + i), aRe, aIm, bRe, bIm);
        Store4(re + a, aRe);
        Store4(im + a, aIm);
        Store4(re + b, bRe);
        Store4(im + b, bIm);
      }
  }
}

template <int N>
void RealFFT<N>::Forward(const float* input, float* outRe, float* outIm) {
  for (int i = 0; i < M; ++i) {
    mWorkRe[i] = input[2 * mBitReverse[i]];
    mWorkIm[i] = input[2 * mBitReverse[i] + 1];
  }
  ComplexPasses(false);

  outRe[0] = mWorkRe[0] + mWorkIm[0];
  outRe[M] = mWorkRe[0] - mWorkIm[0];
  outIm[0] = 0.0f;
  outIm[M] = 0.0f;
  // Split the packed transform into the spectra of the even (E) and odd (O) samples.
  for (int k = 1; k < M; ++k) {
    const float c = mCos[k];
    const float s = mSin[k];
    const float er = (mWorkRe[k] + mWorkRe[M - k]) * 0.5f;
    const float ei = (mWorkIm[k] - mWorkIm[M - k]) * 0.5f;
    const float odr = (mWorkIm[k] + mWorkIm[M - k]) * 0.5f;
    const float odi = (mWorkRe[M - k] - mWorkRe[k]) * 0.5f;
    outRe[k] = er + c * odr - s * odi;
    outIm[k] = ei + c * odi + s * odr;
  }
}

template <int N>
void RealFFT<N>::Inverse(const float* inRe, const float* inIm, float* output)
  requires(N == 2048)
{
  // Build the packed spectrum in natural order (a loop the compiler vectorises), then move it
  // into bit-reversed order with the involution's swaps.
  const auto packed = [&](int k, float a, float d, float b, float e) {
    const float c = mCos[k];
    const float h = -mSin[k];
    const float l = (a - d) * 0.5f;
    const float m = (b - e) * 0.5f;
    mWorkRe[k] = (a + d) * 0.5f - (h * l + c * m);
    mWorkIm[k] = c * l - h * m + (b + e) * 0.5f;
  };
  packed(0, inRe[0], inRe[M], 0.0f, 0.0f);
  for (int k = 1; k < M; ++k) packed(k, inRe[k], inRe[M - k], inIm[k], -inIm[M - k]);
  for (int k = 1; k < M; ++k) {
    const int r = static_cast<int>(mBitReverse[k]);
    if (k < r) {
      std::swap(mWorkRe[k], mWorkRe[r]);
      std::swap(mWorkIm[k], mWorkIm[r]);
    }
  }
  ComplexPasses(true);

  constexpr float kScale = 1.0f / 1024.0f;  // 1/M: the packing already halved the spectrum
  for (int n = 0; n < M; ++n) {
    output[2 * n] = mWorkRe[n] * kScale;
    output[2 * n + 1] = mWorkIm[n] * kScale;
  }
}

template class RealFFT<2048>;
template class RealFFT<512>;
