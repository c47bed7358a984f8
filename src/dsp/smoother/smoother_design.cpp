#include "src/dsp/smoother/smoother_design.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

#include "src/dsp/simd/vector_math.h"

namespace {

using namespace dsp_simd;

constexpr float kPi = static_cast<float>(std::numbers::pi);
constexpr float kLn10Over20 = static_cast<float>(std::numbers::ln10 / 20.0);  // dB to natural log of amplitude

// Triangular weights R+1-|j| over bins k-R..k+R, summing to (R+1)^2, the ends repeating; the sum
// runs over j upwards. V is float for one bin or a vector of neighbours of one radius.
template <class V, bool Clamped>
DSP_INLINE V SmoothCut(const float* cut, int k, int r) {
  V sum = Broadcast<V>(0.0f);
  for (int j = -r; j <= r; ++j) {
    const int bin = Clamped ? std::clamp(k + j, 0, kSmootherBins - 1) : k + j;
    sum = sum + static_cast<float>(r + 1 - std::abs(j)) * Load<V>(cut + bin);
  }
  return sum / static_cast<float>((r + 1) * (r + 1));
}

// The same for a radius known to the compiler, which then unrolls the sum with its weights: the
// radii the tables hold (2 to 4).
template <class V, int R>
DSP_INLINE V SmoothCutOfRadius(const float* cut, int k) {
  V sum = Broadcast<V>(0.0f);
#pragma GCC unroll 9
  for (int j = -R; j <= R; ++j) sum = sum + static_cast<float>(R + 1 - (j < 0 ? -j : j)) * Load<V>(cut + k + j);
  return sum / static_cast<float>((R + 1) * (R + 1));
}

template <class V>
DSP_INLINE V SmoothCutInterior(const float* cut, int k, int r) {
  switch (r) {
    case 2:
      return SmoothCutOfRadius<V, 2>(cut, k);
    case 3:
      return SmoothCutOfRadius<V, 3>(cut, k);
    case 4:
      return SmoothCutOfRadius<V, 4>(cut, k);
    default:
      return SmoothCut<V, false>(cut, k, r);
  }
}

// The lanes at k share one radius and reach no end of the table.
template <class V>
DSP_INLINE bool InteriorWithOneRadius(const std::int32_t* smoothRadius, int k) {
  const int r = smoothRadius[k];
  if (k - r < 0 || k + kLanes<V> - 1 + r >= kSmootherBins) return false;
  return AllSet<V>(Load<IntOf<V>>(smoothRadius + k) == r);
}

// The complex spectrum of the minimum-phase filter at the bins at k, in place: magnitude e^re,
// phase im.
template <class V>
DSP_INLINE void Exponentiate(V& re, V& im) {
  V sine, cosine;
  dsp_math::SinCos(im, sine, cosine);
  const V magnitude = dsp_math::Exp(re);
  re = magnitude * cosine;
  im = magnitude * sine;
}

}  // namespace

void MakeIdentityKernel(float* kernel) {
  std::memset(kernel, 0, sizeof(float) * (kSmootherTaps - 1));
  kernel[kSmootherTaps - 1] = 1.0f;
}

SmootherFilterDesign::SmootherFilterDesign() {
  for (int i = 0; i < kFadeTaps; ++i) mTaper[i] = 0.5f + 0.5f * std::cos(static_cast<float>(i) * kPi / kFadeTaps);
}

void SmootherFilterDesign::Design(const float* cut, const std::int32_t* smoothRadius) {
  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    for (int k = 0; k < kSmootherBins;) {
      if (InteriorWithOneRadius<V>(smoothRadius, k)) {
        Store(mSmoothedCut + k, SmoothCutInterior<V>(cut, k, smoothRadius[k]));
        k += kLanes<V>;
      } else {
        mSmoothedCut[k] = SmoothCut<float, true>(cut, k, smoothRadius[k]);
        k += 1;
      }
    }
    // std::max(0, cut): a NaN cut counts as 0.
    int k = 0;
    for (; k + kLanes<V> <= kSmootherBins; k += kLanes<V>)
      Store(mLogSpecRe + k, -Max(Broadcast<V>(0.0f), Load<V>(mSmoothedCut + k)) * kLn10Over20);
    for (; k < kSmootherBins; ++k) mLogSpecRe[k] = -std::max(0.0f, mSmoothedCut[k]) * kLn10Over20;
  });
  // The log spectrum is real: its imaginary parts are all +0.
  mDesignFFT.InverseOfReal(mLogSpecRe, mCepstrum);

  // Folding the real cepstrum onto its causal half makes the spectrum minimum phase.
  constexpr int kHalf = kSmootherLongSize / 2;
  mFoldedCepstrum[0] = mCepstrum[0];
  for (int n = 1; n < kHalf; ++n) mFoldedCepstrum[n] = 2.0f * mCepstrum[n];
  mFoldedCepstrum[kHalf] = mCepstrum[kHalf];
  std::memset(mFoldedCepstrum + kHalf + 1, 0, sizeof(float) * (kSmootherLongSize - kHalf - 1));
  mDesignFFT.Forward(mFoldedCepstrum, mMinPhaseRe, mMinPhaseIm);
}

void SmootherFilterDesign::BuildKernel(float* kernel) {
  constexpr int kFadeStart = kSmootherTaps - kFadeTaps;
  bool finite = true;
  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    int k = 0;
    for (; k + kLanes<V> <= kSmootherBins; k += kLanes<V>) {
      V re = Load<V>(mMinPhaseRe + k), im = Load<V>(mMinPhaseIm + k);
      Exponentiate(re, im);
      Store(mMinPhaseRe + k, re);
      Store(mMinPhaseIm + k, im);
    }
    const int rest = kSmootherBins - k;
    V re = LoadPartial<V>(mMinPhaseRe + k, rest), im = LoadPartial<V>(mMinPhaseIm + k, rest);
    Exponentiate(re, im);
    StorePartial(mMinPhaseRe + k, re, rest);
    StorePartial(mMinPhaseIm + k, im, rest);
  });
  mDesignFFT.Inverse(mMinPhaseRe, mMinPhaseIm, mImpulse);

  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    // Tap l goes to entry 511 - l; the last 128 taps are faded out. A lane stays set while every
    // tap it held was finite: each comparison clears lanes through a selection (simd.h).
    IntOf<V> finiteLanes = IntOf<V>{} - 1;
    for (int l = 0; l < kSmootherTaps; l += kLanes<V>) {
      V v = Load<V>(mImpulse + l);
      if (l >= kFadeStart) v = v * Load<V>(mTaper + l - kFadeStart);
      Store(kernel + kSmootherTaps - kLanes<V> - l, Reverse(v));
      finiteLanes = Select(Magnitude(v) <= FLT_MAX, finiteLanes, IntOf<V>{});  // false for NaN and infinity
    }
    finite = AllSet<V>(finiteLanes);
  });
  if (!finite) MakeIdentityKernel(kernel);
}
