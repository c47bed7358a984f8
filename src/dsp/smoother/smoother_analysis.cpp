#include "src/dsp/smoother/smoother_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "src/dsp/simd/vector_math.h"

namespace {

using namespace dsp_simd;

constexpr float kLevelFloor = 1e-20f;  // -200 dB: the level of silence
constexpr int kLongEnvelopeRadius = 5;
constexpr int kShortEnvelopeRadius = 1;
constexpr float kEmptyFlankMean = -1e9f;
constexpr float kKneeHalfWidthDb = 3.0f;
constexpr float kCutPerKneeDb = 6.0f;
constexpr float kMaxCutDb = 20.0f;
constexpr float kCutFloorDb = 1e-6f;  // below this a cut is exactly 0
constexpr float kShortBinsPerLongBin = 0.25f;

// out[i] = a[i] * b[i].
template <class V>
DSP_INLINE void Multiply(const float* a, const float* b, float* out, int count) {
  int i = 0;
  for (; i + kLanes<V> <= count; i += kLanes<V>) Store(out + i, Load<V>(a + i) * Load<V>(b + i));
  for (; i < count; ++i) out[i] = a[i] * b[i];
}

// level[k] = 10 log10((re^2 + im^2) * powerNorm + 1e-20). With powerNorm > 0 the power is at
// least +0 (or +inf, or NaN), so with the floor it is a positive normal float, +inf or NaN.
template <class V>
DSP_INLINE V LevelDb(const V& re, const V& im, float powerNorm) {
  return 10.0f * dsp_math::Log10OfPositiveNormal((re * re + im * im) * powerNorm + kLevelFloor);
}

template <class V>
DSP_INLINE void LevelsDb(const float* re, const float* im, float powerNorm, float* level, int bins) {
  int k = 0;
  for (; k + kLanes<V> <= bins; k += kLanes<V>) Store(level + k, LevelDb(Load<V>(re + k), Load<V>(im + k), powerNorm));
  const int rest = bins - k;
  StorePartial(level + k, LevelDb(LoadPartial<V>(re + k, rest), LoadPartial<V>(im + k, rest), powerNorm), rest);
}

// The peak envelope: the largest level within radius bins, taken in bin order.
template <class V>
DSP_INLINE void Envelope(const float* level, int bins, int radius, float* envelope) {
  const auto one = [&](int k) DSP_LOOP {
    const int first = std::max(0, k - radius), last = std::min(k + radius, bins - 1);
    float e = level[first];
    for (int b = first + 1; b <= last; ++b) e = Max(e, level[b]);
    envelope[k] = e;
  };
  int k = 0;
  for (; k < radius; ++k) one(k);
  for (; k + kLanes<V> - 1 + radius < bins; k += kLanes<V>) {
    V e = Load<V>(level + k - radius);
    for (int b = -radius + 1; b <= radius; ++b) e = Max(e, Load<V>(level + k + b));
    Store(envelope + k, e);
  }
  for (; k < bins; ++k) one(k);
}

// Prefix sums of both envelopes, bin by bin in order: prefix[b] - prefix[a] is the sum over bins
// a..b-1. The two chains of additions run side by side, so each waits less on its last sum.
DSP_INLINE void PrefixSums(const float* longEnvelope, float* longPrefix, const float* shortEnvelope,
                           float* shortPrefix) {
  longPrefix[0] = shortPrefix[0] = 0.0f;
  int k = 0;
  for (; k < kSmootherShortBins; ++k) {
    longPrefix[k + 1] = longPrefix[k] + longEnvelope[k];
    shortPrefix[k + 1] = shortPrefix[k] + shortEnvelope[k];
  }
  for (; k < kSmootherBins; ++k) longPrefix[k + 1] = longPrefix[k] + longEnvelope[k];
}

// The larger mean of the two flanks of the bins at k; a bin's own level where both are empty.
template <class V, int Bins>
DSP_INLINE V Reference(const SmootherNeighbourhood<Bins>& bounds, const float* prefix, int k, const V& ownLevel) {
  using I = IntOf<V>;
  const I leftStart = Load<I>(bounds.leftStart + k), leftEnd = Load<I>(bounds.leftEnd + k);
  const I rightStart = Load<I>(bounds.rightStart + k), rightEnd = Load<I>(bounds.rightEnd + k);
  const I leftCount = leftEnd - leftStart, rightCount = rightEnd - rightStart;
  // The bounds do not decrease from bin to bin and grow by less than two a bin.
  const V leftSum = GatherNear<V>(prefix, bounds.leftEnd + k) - GatherNear<V>(prefix, bounds.leftStart + k);
  const V rightSum = GatherNear<V>(prefix, bounds.rightEnd + k) - GatherNear<V>(prefix, bounds.rightStart + k);
  // An empty flank divides 0 by 0 here; the quotient is not used.
  const V left = Select(leftCount != 0, leftSum / ToFloat<V>(leftCount), Broadcast<V>(kEmptyFlankMean));
  const V right = Select(rightCount != 0, rightSum / ToFloat<V>(rightCount), Broadcast<V>(kEmptyFlankMean));
  return Select((leftCount | rightCount) == 0, ownLevel, Max(left, right));
}

// The cut of the bins at k (one, or a vector side by side): the long analysis' own excess, blended
// with the short one's, the soft knee against the threshold curve, the target and one smoothing
// step. Writes the excess and the cut; returns the cut.
template <class V>
DSP_INLINE V CutStep(const SmootherRateTables& rate, const SmootherSettingsTables& shape, float depth, int k,
                     const float* level2048, const float* prefix2048, const float* excess512, float* excess,
                     float* cut) {
  const V level = Load<V>(level2048 + k);
  const V fine = level - Reference<V>(shape.longBounds, prefix2048, k, level);

  // The short excess interpolated at the same frequency (a short bin spans four long ones): at
  // p = k / 4, between short bins i = min(floor(p), 255) and i + 1. Vectors start at a multiple of
  // four below bin 1024 and never reach the limit.
  const V p = kShortBinsPerLongBin * ToFloat<V>(Iota<V>(k));
  V below, above, i;
  if constexpr (kLanes<V> == 1) {
    const int short0 = std::min(k / 4, kSmootherShortBins - 2);
    below = excess512[short0], above = excess512[short0 + 1], i = static_cast<float>(short0);
  } else {
    below = RepeatEachFourTimes<V>(excess512 + k / 4), above = RepeatEachFourTimes<V>(excess512 + k / 4 + 1);
    i = ToFloat<V>(Iota<V>(k) >> 2);
  }
  const V coarse = below + (above - below) * (p - i);

  // The short analysis decides from 3000 Hz up, the long one below 1500 Hz; both are mixed in between.
  const V blend = Load<V>(rate.coarseBlend + k);
  const V e = Select(blend > 0.0f, fine + (coarse - fine) * blend, fine);
  Store(excess + k, e);

  const V x = e - Load<V>(shape.threshold + k);
  const V knee = (x + kKneeHalfWidthDb) * (x + kKneeHalfWidthDb) / (4.0f * kKneeHalfWidthDb);
  const V s = Select(x <= -kKneeHalfWidthDb, Broadcast<V>(0.0f), Select(x >= kKneeHalfWidthDb, x, knee));
  V target = s * depth * kCutPerKneeDb * Load<V>(rate.curveGain + k) * Load<V>(shape.nodeDepth + k);
  // NaN (a non-finite analysis) counts as the limit too.
  target = Select(target <= kMaxCutDb, target, Broadcast<V>(kMaxCutDb));

  V c = Load<V>(cut + k);
  const V coef = Select(target > c, Load<V>(shape.attackCoef + k), Load<V>(shape.releaseCoef + k));
  c = c + (target - c) * coef;
  c = Select(c < kCutFloorDb, Broadcast<V>(0.0f), c);
  Store(cut + k, c);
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
  // The ring from the next write position onwards is the last 2048 samples, oldest first; the
  // newest 512 are the last 512 of that order.
  const int head = kSmootherLongSize - static_cast<int>(mRingPos);
  const int shortStart = kSmootherLongSize - kSmootherShortSize;
  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    Multiply<V>(mMonoRing + mRingPos, rate.window2048, mFrame2048, head);
    Multiply<V>(mMonoRing, rate.window2048 + head, mFrame2048 + head, kSmootherLongSize - head);
    if (head > shortStart) {
      Multiply<V>(mMonoRing + mRingPos + shortStart, rate.window512, mFrame512, head - shortStart);
      Multiply<V>(mMonoRing, rate.window512 + head - shortStart, mFrame512 + head - shortStart,
                  kSmootherLongSize - head);
    } else {
      Multiply<V>(mMonoRing + (shortStart - head), rate.window512, mFrame512, kSmootherShortSize);
    }
  });
  mAnalysisFFT.Forward(mFrame2048, mRe2048, mIm2048);
  mAnalysisFFT512.Forward(mFrame512, mRe512, mIm512);
  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    LevelsDb<V>(mRe2048, mIm2048, rate.powerNorm, mLevel2048, kSmootherBins);
    LevelsDb<V>(mRe512, mIm512, rate.powerNorm512, mLevel512, kSmootherShortBins);
  });
}

float SmootherAnalysis::ComputeCuts(const SmootherRateTables& rate, const SmootherSettingsTables& shape, float depth) {
  float maxCut = 0.0f;
  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    Envelope<V>(mLevel2048, kSmootherBins, kLongEnvelopeRadius, mEnvelope2048);
    Envelope<V>(mLevel512, kSmootherShortBins, kShortEnvelopeRadius, mEnvelope512);
    PrefixSums(mEnvelope2048, mPrefix2048, mEnvelope512, mPrefix512);
    int j = 0;
    for (; j + kLanes<V> <= kSmootherShortBins; j += kLanes<V>) {
      const V level = Load<V>(mLevel512 + j);
      Store(mExcess512 + j, level - Reference<V>(shape.shortBounds, mPrefix512, j, level));
    }
    for (; j < kSmootherShortBins; ++j)
      mExcess512[j] = mLevel512[j] - Reference<float>(shape.shortBounds, mPrefix512, j, mLevel512[j]);

    V maxCuts = Broadcast<V>(0.0f);
    int k = 0;
    for (; k + kLanes<V> <= kSmootherBins; k += kLanes<V>)
      maxCuts = Max(maxCuts, CutStep<V>(rate, shape, depth, k, mLevel2048, mPrefix2048, mExcess512, mExcess, mCut));
    // No cut is NaN, so the order in which the largest is found does not matter.
    for (int lane = 0; lane < kLanes<V>; ++lane) maxCut = std::max(maxCut, maxCuts[lane]);
    for (; k < kSmootherBins; ++k)
      maxCut =
          std::max(maxCut, CutStep<float>(rate, shape, depth, k, mLevel2048, mPrefix2048, mExcess512, mExcess, mCut));
  });
  return maxCut;
}
