#include "src/dsp/smoother/smoother_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "src/dsp/smoother/smoother_simd.h"

namespace {

using namespace smoother_simd;

constexpr float kLevelFloor = 1e-20f;  // -200 dB: the level of silence
constexpr int kLongEnvelopeRadius = 5;
constexpr int kShortEnvelopeRadius = 1;
constexpr float kEmptyFlankMean = -1e9f;
constexpr float kKneeHalfWidthDb = 3.0f;
constexpr float kCutPerKneeDb = 6.0f;
constexpr float kMaxCutDb = 20.0f;
constexpr float kCutFloorDb = 1e-6f;  // below this a cut is exactly 0
constexpr float kShortBinsPerLongBin = 0.25f;

float LevelDb(float re, float im, float powerNorm) { return 10.0f * std::log10((re * re + im * im) * powerNorm + kLevelFloor); }

// Prefix sums of the peak envelope (the largest level within radius bins, taken in bin order):
// prefix[b] - prefix[a] is the sum of the envelope over bins a..b-1.
void EnvelopePrefix(const float* level, int bins, int radius, float* envelope, float* prefix) {
  const auto scalar = [&](int k) {
    const int first = std::max(0, k - radius), last = std::min(k + radius, bins - 1);
    float e = level[first];
    for (int b = first + 1; b <= last; ++b) e = MaxLanes(e, level[b]);
    envelope[k] = e;
  };
  int k = 0;
  for (; k < radius; ++k) scalar(k);
  for (; k + 3 + radius < bins; k += 4) {
    SmootherFloat4 e = LoadLanes<SmootherFloat4>(level + k - radius);
    for (int b = -radius + 1; b <= radius; ++b) e = MaxLanes(e, LoadLanes<SmootherFloat4>(level + k + b));
    StoreLanes(envelope + k, e);
  }
  for (; k < bins; ++k) scalar(k);
  prefix[0] = 0.0f;
  for (k = 0; k < bins; ++k) prefix[k + 1] = prefix[k] + envelope[k];
}

// The larger mean of the two flanks of bin k; the bin's own level when both are empty.
template <int Bins>
float Reference(const SmootherNeighbourhood<Bins>& bounds, const float* prefix, int k, float ownLevel) {
  const std::int64_t ls = bounds.leftStart[k], le = bounds.leftEnd[k];
  const std::int64_t rs = bounds.rightStart[k], re = bounds.rightEnd[k];
  if (le == ls && re == rs) return ownLevel;
  const float left = le != ls ? (prefix[le] - prefix[ls]) / static_cast<float>(le - ls) : kEmptyFlankMean;
  const float right = re != rs ? (prefix[re] - prefix[rs]) / static_cast<float>(re - rs) : kEmptyFlankMean;
  return std::max(left, right);
}

// Soft knee, target and one smoothing step for the bins at k (one, or four side by side). Returns
// the new cut.
template <class V>
V CutStep(const SmootherRateTables& rate, const SmootherSettingsTables& shape, float depth, int k, float* cut,
          float* excess, const float* fine) {
  // The short analysis decides from 3000 Hz up, the long one below 1500 Hz; both are mixed in between.
  const V blend = LoadLanes<V>(rate.coarseBlend + k);
  const V f = LoadLanes<V>(fine + k);
  const V blended = f + (LoadLanes<V>(excess + k) - f) * blend;
  const V e = Select(blend > 0.0f, blended, f);
  StoreLanes(excess + k, e);

  const V x = e - LoadLanes<V>(shape.threshold + k);
  const V knee = (x + kKneeHalfWidthDb) * (x + kKneeHalfWidthDb) / (4.0f * kKneeHalfWidthDb);
  const V s = Select(x <= -kKneeHalfWidthDb, V{} + 0.0f, Select(x >= kKneeHalfWidthDb, x, knee));
  V target = s * depth * kCutPerKneeDb * LoadLanes<V>(rate.curveGain + k) * LoadLanes<V>(shape.nodeDepth + k);
  // NaN (a non-finite analysis) counts as the limit too.
  target = Select(target <= kMaxCutDb, target, V{} + kMaxCutDb);

  V c = LoadLanes<V>(cut + k);
  const V coef = Select(target > c, LoadLanes<V>(shape.attackCoef + k), LoadLanes<V>(shape.releaseCoef + k));
  c = c + (target - c) * coef;
  c = Select(c < kCutFloorDb, V{} + 0.0f, c);
  StoreLanes(cut + k, c);
  return c;
}

}  // namespace

void SmootherAnalysis::Reset() {
  std::memset(mMonoRing, 0, sizeof mMonoRing);
  std::memset(mExcess512, 0, sizeof mExcess512);
  std::memset(mExcess, 0, sizeof mExcess);
  std::memset(mCut, 0, sizeof mCut);
  mRingPos = 0;
}

void SmootherAnalysis::UpdateSpectra(const SmootherRateTables& rate) {
  // The ring from the next write position onwards is the last 2048 samples, oldest first.
  const std::size_t head = kSmootherLongSize - mRingPos;
  for (std::size_t i = 0; i < head; ++i) mFrame2048[i] = mMonoRing[mRingPos + i] * rate.window2048[i];
  for (std::size_t i = head; i < kSmootherLongSize; ++i) mFrame2048[i] = mMonoRing[i - head] * rate.window2048[i];
  mAnalysisFFT.Forward(mFrame2048, mRe2048, mIm2048);
  for (int k = 0; k < kSmootherBins; ++k) mLevel2048[k] = LevelDb(mRe2048[k], mIm2048[k], rate.powerNorm);

  // The newest 512 samples are the last 512 of the long frame's order.
  for (std::size_t i = 0; i < kSmootherShortSize; ++i) {
    const std::size_t pos = (mRingPos + i + kSmootherLongSize - kSmootherShortSize) % kSmootherLongSize;
    mFrame512[i] = mMonoRing[pos] * rate.window512[i];
  }
  mAnalysisFFT512.Forward(mFrame512, mRe512, mIm512);
  for (int j = 0; j < kSmootherShortBins; ++j) mLevel512[j] = LevelDb(mRe512[j], mIm512[j], rate.powerNorm512);
}

float SmootherAnalysis::ComputeCuts(const SmootherRateTables& rate, const SmootherSettingsTables& shape, float depth) {
  EnvelopePrefix(mLevel2048, kSmootherBins, kLongEnvelopeRadius, mEnvelope2048, mPrefix2048);
  EnvelopePrefix(mLevel512, kSmootherShortBins, kShortEnvelopeRadius, mEnvelope512, mPrefix512);
  for (int j = 0; j < kSmootherShortBins; ++j)
    mExcess512[j] = mLevel512[j] - Reference(shape.shortBounds, mPrefix512, j, mLevel512[j]);

  // mFine holds the long analysis' own excess, mExcess the short one interpolated at each bin
  // (used only where the blend is above 0), until CutStep mixes them.
  for (int k = 0; k < kSmootherBins; ++k) {
    mFine[k] = mLevel2048[k] - Reference(shape.longBounds, mPrefix2048, k, mLevel2048[k]);
    const float p = kShortBinsPerLongBin * static_cast<float>(k);
    const int i = std::min(static_cast<int>(p), kSmootherShortBins - 2);
    mExcess[k] = mExcess512[i] + (mExcess512[i + 1] - mExcess512[i]) * (p - static_cast<float>(i));
  }

  SmootherFloat4 maxCut4 = Broadcast4(0.0f);
  int k = 0;
  for (; k + 4 <= kSmootherBins; k += 4)
    maxCut4 = MaxLanes(maxCut4, CutStep<SmootherFloat4>(rate, shape, depth, k, mCut, mExcess, mFine));
  // No cut is NaN, so the order in which the largest is found does not matter.
  float maxCut = 0.0f;
  for (int lane = 0; lane < 4; ++lane) maxCut = std::max(maxCut, maxCut4[lane]);
  for (; k < kSmootherBins; ++k) maxCut = std::max(maxCut, CutStep<float>(rate, shape, depth, k, mCut, mExcess, mFine));
  return maxCut;
}
