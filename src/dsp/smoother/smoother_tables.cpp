/*
 * Builds the Smoother's per-bin tables. SmootherSampleRate checks a requested rate, and
 * SmootherRateTables::Build fills the Hann windows, the bin log-frequencies and the per-bin curve,
 * time-scale, blend and radius values for that rate. BuildSmoothingCoefficients and
 * BuildNeighbourhood then derive the settings tables from the rate and the time scales, so Build
 * must run before them.
 */
#include "src/dsp/smoother/smoother_tables.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "src/dsp/rounding.h"

namespace {

// kCurveFreqHz and kCurveWeight pair index by index; CurveGain interpolates between them in log2
// frequency.
constexpr int kCurvePoints = 8;
// The fixed frequency curve: how strongly each region of the spectrum may be cut.
constexpr float kCurveFreqHz[kCurvePoints] = {200, 500, 1000, 2000, 3000, 4000, 6000, 8000};
constexpr float kCurveWeight[kCurvePoints] = {0.3633f, 0.3320f, 0.3086f, 0.7800f, 0.7617f, 0.8008f, 0.6445f, 0.5977f};
constexpr float kAttackTimeExponent = 0.4f;
constexpr float kReleaseTimeExponent = 0.6f;
constexpr float kTimeScaleCornerHz = 2000.0f;  // time constants grow below, shrink above
constexpr float kCoarseBlendStartHz = 1500.0f;  // the short analysis fades in over one octave from here

constexpr float kTwoPi = static_cast<float>(2.0 * std::numbers::pi);

// Periodic Hann window of n points; returns 1 / sum of its squares.
float BuildHannWindow(float* window, int n) {
  float energy = 0.0f;
  for (int i = 0; i < n; ++i) {
    window[i] = 0.5f - 0.5f * std::cos(static_cast<float>(i) * kTwoPi / static_cast<float>(n));
    energy += window[i] * window[i];
  }
  // For n = 4 the window is 0, 0.5, 1, 0.5, whose squares sum to 1.5, so this returns about 0.667.
  return 1.0f / energy;
}

float CurveGain(float log2Hz, const float* curveLog2Hz) {
  // Below 200 Hz the first weight fades out linearly over one octave: 100 Hz gives 0, and about
  // 141 Hz gives half of 0.3633.
  if (log2Hz <= curveLog2Hz[0]) return std::clamp(log2Hz - curveLog2Hz[0] + 1.0f, 0.0f, 1.0f) * kCurveWeight[0];
  // Interpolates linearly in octaves between neighbouring points. At 1500 Hz the fraction is
  // log2(1.5) = 0.585, so the gain is 0.3086 + 0.585 * 0.4714, about 0.584; above 8000 Hz the last
  // weight holds.
  for (int j = 1; j < kCurvePoints; ++j)
    if (curveLog2Hz[j] >= log2Hz)
      return kCurveWeight[j - 1] + (log2Hz - curveLog2Hz[j - 1]) / (curveLog2Hz[j] - curveLog2Hz[j - 1]) *
                                       (kCurveWeight[j] - kCurveWeight[j - 1]);
  return kCurveWeight[kCurvePoints - 1];
}

// Far outside any bin range: extreme rates cannot overflow the conversion; the callers clamp to
// their bins anyway.
constexpr double kBinLimit = 1e9;

std::int64_t RoundToBin(float value) { return RoundHalfAwayClamped(value, -kBinLimit, kBinLimit); }

}  // namespace

float SmootherSampleRate(double requested) {
  // The negated comparisons also send NaN here, along with values too large for a float.
  if (!(requested > 0.0) || !(requested <= FLT_MAX)) return kSmootherDefaultRate;
  const float rate = static_cast<float>(requested);
  // Catches a tiny positive double that rounds to 0 in single precision.
  return rate > 0.0f ? rate : kSmootherDefaultRate;
}

void SmootherRateTables::Build(float rate) {
  sampleRate = rate;
  powerNorm = BuildHannWindow(window2048, kSmootherLongSize);
  powerNorm512 = BuildHannWindow(window512, kSmootherShortSize);

  float curveLog2Hz[kCurvePoints];
  for (int j = 0; j < kCurvePoints; ++j) curveLog2Hz[j] = std::log2(kCurveFreqHz[j]);

  for (int k = 0; k < kSmootherBins; ++k) {
    // Bin 0 is treated as 1 Hz, so its log2 is 0 and the time-scale power stays finite.
    const float f = std::max(1.0f, static_cast<float>(k) * sampleRate / static_cast<float>(kSmootherLongSize));
    const float log2Hz = std::log2(f);
    log2Freq[k] = log2Hz;
    curveGain[k] = CurveGain(log2Hz, curveLog2Hz);
    // At 500 Hz the attack scale is 4^0.4, about 1.74; at 20 Hz it is 100^0.4, about 6.3, clamped
    // to 3.
    attackTimeScale[k] = std::clamp(std::pow(kTimeScaleCornerHz / f, kAttackTimeExponent), 0.5f, 3.0f);
    releaseTimeScale[k] = std::clamp(std::pow(kTimeScaleCornerHz / f, kReleaseTimeExponent), 0.5f, 3.0f);
    // A smoothstep from 1500 Hz (0) to 3000 Hz (1); at about 2121 Hz, c = 0.5 gives a blend of 0.5
    // and a radius of 2 + 1 = 3.
    const float c = std::clamp(std::log2(f / kCoarseBlendStartHz), 0.0f, 1.0f);
    coarseBlend[k] = (3.0f - 2.0f * c) * (c * c);
    smoothRadius[k] = 2 + static_cast<std::int32_t>(std::lround(2.0f * coarseBlend[k]));
  }
}

void BuildSmoothingCoefficients(float timeMs, float sampleRate, const float* timeScale, float* coef) {
  const float seconds = timeMs * 0.001f;
  // Whole ranges of bins share a clamped time scale, and with it the coefficient.
  for (int k = 0; k < kSmootherBins; ++k)
    coef[k] = k > 0 && timeScale[k] == timeScale[k - 1]
                  ? coef[k - 1]
                  : 1.0f - std::exp(-static_cast<float>(kSmootherHop) / (sampleRate * seconds * timeScale[k]));
}

template <int Bins>
void BuildNeighbourhood(float detail, float sampleRate, int minInnerBins, SmootherNeighbourhood<Bins>& bounds) {
  constexpr float kFftSize = 2.0f * (Bins - 1);
  constexpr float kInnerShare = 0.24f;  // inner half-width as a share of the outer one
  constexpr std::int64_t kMinFlankBins = 2;
  // Detail 0 gives 1 octave and detail 1 gives 0.125; the default 0.6 gives 2^-1.8, about 0.287.
  const float octaves = std::pow(0.125f, detail);
  const float innerDown = std::exp2(-kInnerShare * octaves);
  const float innerUp = std::exp2(kInnerShare * octaves);
  const float outerDown = std::exp2(-octaves);
  const float outerUp = std::exp2(octaves);
  // binFreq / binWidth is k itself, so every bound is k scaled by an octave ratio.
  const float binWidth = sampleRate / kFftSize;
  // Bounds index prefix sums of Bins + 1 entries, so they are clamped to 1..Bins; near the ends a
  // flank can shrink to empty.
  const auto clampBin = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 1, Bins)); };

  // Bin 0 gets empty flanks.
  bounds.leftStart[0] = bounds.leftEnd[0] = bounds.rightStart[0] = bounds.rightEnd[0] = 1;
  for (int k = 1; k < Bins; ++k) {
    const float binFreq = static_cast<float>(k) * sampleRate / kFftSize;
    std::int64_t innerLo = RoundToBin(innerDown * binFreq / binWidth);
    std::int64_t innerHi = RoundToBin(innerUp * binFreq / binWidth);
    std::int64_t outerLo = RoundToBin(outerDown * binFreq / binWidth);
    std::int64_t outerHi = RoundToBin(outerUp * binFreq / binWidth);
    // For long bin 10 at detail 0.6 and 6 inner bins: inner 10..10 widens to 4..16, and outer
    // 8..12 widens to 2..18. The flanks become bins 2..3 and 17..18.
    innerLo = std::min<std::int64_t>(innerLo, k - minInnerBins);
    innerHi = std::max<std::int64_t>(innerHi, k + minInnerBins);
    outerLo = std::min(outerLo, innerLo - kMinFlankBins);
    outerHi = std::max(outerHi, innerHi + kMinFlankBins);
    bounds.leftStart[k] = clampBin(outerLo);
    bounds.leftEnd[k] = clampBin(innerLo);
    bounds.rightStart[k] = clampBin(innerHi + 1);
    bounds.rightEnd[k] = clampBin(outerHi + 1);
  }
}

// Instantiates the two analysis sizes the settings tables hold.
template void BuildNeighbourhood<kSmootherBins>(float, float, int, SmootherNeighbourhood<kSmootherBins>&);
template void BuildNeighbourhood<kSmootherShortBins>(float, float, int, SmootherNeighbourhood<kSmootherShortBins>&);
