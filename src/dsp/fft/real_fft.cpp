#include "src/dsp/fft/real_fft.h"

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

// Transposes four vectors of four (rows to columns); its own inverse.
inline void Transpose4(Float4& r0, Float4& r1, Float4& r2, Float4& r3) {
  typedef int Int4 __attribute__((vector_size(16)));
  const Float4 t0 = __builtin_shuffle(r0, r1, Int4{0, 4, 1, 5});
  const Float4 t1 = __builtin_shuffle(r0, r1, Int4{2, 6, 3, 7});
  const Float4 t2 = __builtin_shuffle(r2, r3, Int4{0, 4, 1, 5});
  const Float4 t3 = __builtin_shuffle(r2, r3, Int4{2, 6, 3, 7});
  r0 = __builtin_shuffle(t0, t2, Int4{0, 1, 4, 5});
  r1 = __builtin_shuffle(t0, t2, Int4{2, 3, 6, 7});
  r2 = __builtin_shuffle(t1, t3, Int4{0, 1, 4, 5});
  r3 = __builtin_shuffle(t1, t3, Int4{2, 3, 6, 7});
}

inline Float4 Splat4(float v) { return Float4{v, v, v, v}; }

}  // namespace

// The passes go two spans at a time (s and 2s over groups of 4s), which keeps each element in
// registers for both; every butterfly is still the radix-2 butterfly of its own span, with its
// own twiddle, so the results are those of one pass per span.
template <int N>
void RealFFT<N>::ComplexPasses(bool inverse) {
  const float sigma = inverse ? -1.0f : 1.0f;
  float* re = mWorkRe;
  float* im = mWorkIm;

  // Spans 1 and 2 on 16 elements at a time: after the transpose, vector p holds element p of
  // four consecutive groups of 4.
  {
    const Float4 c1 = Splat4(mPassCos[0]), s1 = Splat4(sigma * mPassSin[0]);
    const Float4 c2a = Splat4(mPassCos[1]), s2a = Splat4(sigma * mPassSin[1]);
    const Float4 c2b = Splat4(mPassCos[2]), s2b = Splat4(sigma * mPassSin[2]);
    for (int g = 0; g < M; g += 16) {
      Float4 r0 = Load4(re + g), r1 = Load4(re + g + 4), r2 = Load4(re + g + 8), r3 = Load4(re + g + 12);
      Float4 i0 = Load4(im + g), i1 = Load4(im + g + 4), i2 = Load4(im + g + 8), i3 = Load4(im + g + 12);
      Transpose4(r0, r1, r2, r3);
      Transpose4(i0, i1, i2, i3);
      Butterfly(c1, s1, r0, i0, r1, i1);
      Butterfly(c1, s1, r2, i2, r3, i3);
      Butterfly(c2a, s2a, r0, i0, r2, i2);
      Butterfly(c2b, s2b, r1, i1, r3, i3);
      Transpose4(r0, r1, r2, r3);
      Transpose4(i0, i1, i2, i3);
      Store4(re + g, r0), Store4(re + g + 4, r1), Store4(re + g + 8, r2), Store4(re + g + 12, r3);
      Store4(im + g, i0), Store4(im + g + 4, i1), Store4(im + g + 8, i2), Store4(im + g + 12, i3);
    }
  }

  static_assert((M == 1024 || M == 256), "the spans from 4 on pair up for both sizes");
  const Float4 sigma4 = Splat4(sigma);
  for (int span = 4; span < M; span *= 4) {
    const float* cosA = mPassCos + span - 1;  // span s
    const float* sinA = mPassSin + span - 1;
    const float* cosB = mPassCos + 2 * span - 1;  // span 2s
    const float* sinB = mPassSin + 2 * span - 1;
    for (int group = 0; group < M; group += 4 * span)
      for (int i = 0; i < span; i += 4) {
        const int a = group + i, b = a + span, c = a + 2 * span, d = a + 3 * span;
        Float4 aRe = Load4(re + a), aIm = Load4(im + a), bRe = Load4(re + b), bIm = Load4(im + b);
        Float4 cRe = Load4(re + c), cIm = Load4(im + c), dRe = Load4(re + d), dIm = Load4(im + d);
        const Float4 wrA = Load4(cosA + i), wiA = sigma4 * Load4(sinA + i);
        Butterfly(wrA, wiA, aRe, aIm, bRe, bIm);
        Butterfly(wrA, wiA, cRe, cIm, dRe, dIm);
        Butterfly(Load4(cosB + i), sigma4 * Load4(sinB + i), aRe, aIm, cRe, cIm);
        Butterfly(Load4(cosB + span + i), sigma4 * Load4(sinB + span + i), bRe, bIm, dRe, dIm);
        Store4(re + a, aRe), Store4(im + a, aIm), Store4(re + b, bRe), Store4(im + b, bIm);
        Store4(re + c, cRe), Store4(im + c, cIm), Store4(re + d, dRe), Store4(im + d, dIm);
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
