#include "src/dsp/smoother/smoother_design.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "src/dsp/smoother/smoother_simd.h"

namespace {

using namespace smoother_simd;

constexpr float kPi = static_cast<float>(std::numbers::pi);
constexpr float kLn10Over20 = static_cast<float>(std::numbers::ln10 / 20.0);  // dB to natural log of amplitude

// Triangular weights R+1-|j| over bins k-R..k+R, summing to (R+1)^2, the ends repeating; the sum
// runs over j upwards. V is float for one bin or SmootherFloat4 for four neighbours of one radius.
template <class V, bool Clamped>
V SmoothCut(const float* cut, int k, int r) {
  V sum = V{} + 0.0f;
  for (int j = -r; j <= r; ++j) {
    const int bin = Clamped ? std::clamp(k + j, 0, kSmootherBins - 1) : k + j;
    sum = sum + static_cast<float>(r + 1 - std::abs(j)) * LoadLanes<V>(cut + bin);
  }
  return sum / static_cast<float>((r + 1) * (r + 1));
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
  for (int k = 0; k < kSmootherBins;) {
    const int r = smoothRadius[k];
    if (k - r >= 0 && k + 3 + r < kSmootherBins && smoothRadius[k + 3] == r && smoothRadius[k + 1] == r &&
        smoothRadius[k + 2] == r) {
      StoreLanes(mSmoothedCut + k, SmoothCut<SmootherFloat4, false>(cut, k, r));
      k += 4;
    } else {
      mSmoothedCut[k] = SmoothCut<float, true>(cut, k, r);
      k += 1;
    }
  }
  for (int k = 0; k < kSmootherBins; ++k) {
    mLogSpecRe[k] = -std::max(0.0f, mSmoothedCut[k]) * kLn10Over20;
    mLogSpecIm[k] = 0.0f;
  }
  mDesignFFT.Inverse(mLogSpecRe, mLogSpecIm, mCepstrum);

  // Folding the real cepstrum onto its causal half makes the spectrum minimum phase.
  constexpr int kHalf = kSmootherLongSize / 2;
  mFoldedCepstrum[0] = mCepstrum[0];
  for (int n = 1; n < kHalf; ++n) mFoldedCepstrum[n] = 2.0f * mCepstrum[n];
  mFoldedCepstrum[kHalf] = mCepstrum[kHalf];
  std::memset(mFoldedCepstrum + kHalf + 1, 0, sizeof(float) * (kSmootherLongSize - kHalf - 1));
  mDesignFFT.Forward(mFoldedCepstrum, mMinPhaseRe, mMinPhaseIm);
}

void SmootherFilterDesign::BuildKernel(float* kernel) {
  for (int k = 0; k < kSmootherBins; ++k) {
    const float magnitude = std::exp(mMinPhaseRe[k]);
    const float phase = mMinPhaseIm[k];
    mMinPhaseRe[k] = magnitude * std::cos(phase);
    mMinPhaseIm[k] = magnitude * std::sin(phase);
  }
  mDesignFFT.Inverse(mMinPhaseRe, mMinPhaseIm, mImpulse);

  constexpr int kFadeStart = kSmootherTaps - kFadeTaps;
  bool finite = true;
  for (int l = 0; l < kSmootherTaps; ++l) {
    const float v = l < kFadeStart ? mImpulse[l] : mImpulse[l] * mTaper[l - kFadeStart];
    kernel[kSmootherTaps - 1 - l] = v;
    finite = finite && std::isfinite(v);
  }
  if (!finite) MakeIdentityKernel(kernel);
}
