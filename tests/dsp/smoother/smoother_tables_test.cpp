/*
 * Checks the smoother's per-rate tables and builders against hand-worked values. It covers how a
 * requested sample rate is sanitised, the per-bin tables at 48 kHz and 51.2 kHz, the periodic Hann
 * windows with their power normalisers, the per-hop one-pole coefficients and the neighbourhood
 * flank bounds. Tables are read only after `Build`, and neighbourhoods are refilled in place by
 * `BuildNeighbourhood` for each case. Some expectations compare float bits exactly, and others
 * allow a small tolerance for rounding.
 */
#include "src/dsp/smoother/smoother_tables.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Returns tables on which `Build(rate)` has already run, so no test reads an unbuilt field.
std::unique_ptr<SmootherRateTables> TablesAt(float rate) {
  auto tables = std::make_unique<SmootherRateTables>();
  tables->Build(rate);
  return tables;
}

TEST(SmootherSampleRate, UnusableRatesCountAs48k) {
  struct Case {
    double requested;
    float expected;
  };
  const double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
  // Rates that a float can hold pass through unchanged, including 3e38 and the subnormal 1e-40.
  // Zero, negatives, NaN, infinities, 1e300 (beyond float range) and 1e-300 (which becomes 0 as a
  // float) all give 48000.
  const Case kCases[] = {{44100.0, 44100.0f}, {96000.0, 96000.0f}, {3e38, 3e38f},  {1e-40, static_cast<float>(1e-40)},
                         {0.0, 48000.0f},     {-1.0, 48000.0f},    {kNaN, 48000.0f}, {kInf, 48000.0f},
                         {-kInf, 48000.0f},   {1e300, 48000.0f},   {1e-300, 48000.0f}};
  // Streaming `c.requested` names the failing case in the report.
  for (const Case& c : kCases) EXPECT_EQ(SmootherSampleRate(c.requested), c.expected) << c.requested;
}

TEST(SmootherRateTables, BinTablesAt48k) {
  const auto t = TablesAt(48000.0f);
  for (int k = 0; k < kSmootherBins; ++k) {
    SCOPED_TRACE("bin " + std::to_string(k));
    // The cut smoothing widens from 2 to 3 bins after bin 80 and to 4 after bin 102.
    ASSERT_EQ(t->smoothRadius[k], k <= 80 ? 2 : k <= 102 ? 3 : 4);
    // The short analysis takes over between 1500 Hz (bin 64) and 3000 Hz (bin 128).
    if (k <= 64) ASSERT_EQ(t->coarseBlend[k], 0.0f);
    else if (k >= 128) ASSERT_EQ(t->coarseBlend[k], 1.0f);
    else ASSERT_TRUE(t->coarseBlend[k] > 0.0f && t->coarseBlend[k] < 1.0f);
    // The fixed curve is 0 below 100 Hz and flat above 8000 Hz (bin 341.3).
    if (k <= 4) ASSERT_EQ(t->curveGain[k], 0.0f);
    else if (k >= 342) ASSERT_EQ(t->curveGain[k], 0.5977f);
    else ASSERT_GT(t->curveGain[k], 0.0f);
    // No entry is negative; bin 0 holds 0 rather than a log of 0 Hz.
    ASSERT_GE(t->log2Freq[k], 0.0f);
  }
  EXPECT_EQ(t->log2Freq[0], 0.0f);
  // At 48 kHz, bin 1024 is the 24000 Hz Nyquist bin, so the table reaches its log2.
  EXPECT_NEAR(t->log2Freq[1024], std::log2(24000.0), 1e-5);
}

TEST(SmootherRateTables, CurveAndTimeScalesWhereFrequenciesFallOnBins) {
  // At 51.2 kHz bin k is exactly 25 k Hz.
  const auto t = TablesAt(51200.0f);
  struct Case {
    int bin;
    float curve;
    double curveTolerance;  // 0: the weight itself, bit for bit
    double attackScale, releaseScale;
  };
  // The expected scales follow (2000/f)^0.4 for attack and (2000/f)^0.6 for release, held between
  // 0.5 and 3. At 200 Hz the release 10^0.6 ≈ 3.98 is held to 3. At 8000 Hz the release 4^-0.6 ≈
  // 0.435 is raised to 0.5. At bin 1000 (25000 Hz) both scales sit at 0.5. At bin 6 (150 Hz) the
  // curve is the 200 Hz weight times log2(150/100).
  const Case kCases[] = {
      {8, 0.3633f, 0, std::pow(10.0, 0.4), 3.0},       // 200 Hz
      {20, 0.3320f, 0, std::pow(4.0, 0.4), std::pow(4.0, 0.6)},  // 500 Hz
      {40, 0.3086f, 1e-6, std::pow(2.0, 0.4), std::pow(2.0, 0.6)},
      {80, 0.7800f, 1e-6, 1.0, 1.0},                   // 2000 Hz: the time scales' corner
      {120, 0.7617f, 1e-6, std::pow(2.0 / 3.0, 0.4), std::pow(2.0 / 3.0, 0.6)},
      {160, 0.8008f, 1e-6, std::pow(0.5, 0.4), std::pow(0.5, 0.6)},
      {240, 0.6445f, 1e-6, std::pow(1.0 / 3.0, 0.4), std::pow(1.0 / 3.0, 0.6)},
      {320, 0.5977f, 0, std::pow(0.25, 0.4), 0.5},     // 8000 Hz
      {1000, 0.5977f, 0, 0.5, 0.5},
      {6, 0.3633f * static_cast<float>(std::log2(150.0 / 100.0)), 1e-6, std::pow(2000.0 / 150.0, 0.4), 3.0},  // on the ramp
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("bin " + std::to_string(c.bin));
    // A zero tolerance selects an exact float comparison.
    if (c.curveTolerance == 0) EXPECT_EQ(t->curveGain[c.bin], c.curve);
    else EXPECT_NEAR(t->curveGain[c.bin], c.curve, c.curveTolerance);
    EXPECT_NEAR(t->attackTimeScale[c.bin], c.attackScale, 2e-6);
    EXPECT_NEAR(t->releaseTimeScale[c.bin], c.releaseScale, 2e-6);
  }
}

TEST(SmootherRateTables, PeriodicHannWindows) {
  const auto t = TablesAt(48000.0f);
  EXPECT_EQ(t->window2048[0], 0.0f);
  EXPECT_EQ(t->window2048[1024], 1.0f);
  EXPECT_NEAR(t->window2048[512], 0.5f, 1e-6);
  // In a periodic window, w[N-1] mirrors w[1] rather than returning to 0.
  EXPECT_NEAR(t->window2048[2047], t->window2048[1], 1e-6);  // periodic: no second zero at the end
  EXPECT_EQ(t->window512[256], 1.0f);
  // The sum of a periodic Hann window's squares is 3N/8.
  EXPECT_NEAR(t->powerNorm * 768.0, 1.0, 1e-5);
  EXPECT_NEAR(t->powerNorm512 * 192.0, 1.0, 1e-5);
}

TEST(SmootherCoefficients, OnePolePerHop) {
  struct Case {
    float timeMs, rate, scale;
    double expected;
  };
  // Expected coefficients are 1 - exp(-128 / (rate * seconds * scale)). For 10 ms at 48 kHz that
  // is 1 - exp(-128/480) ≈ 0.234.
  const Case kCases[] = {
      {10.0f, 48000.0f, 1.0f, 1.0 - std::exp(-128.0 / 480.0)},
      {60.0f, 48000.0f, 3.0f, 1.0 - std::exp(-128.0 / (48000.0 * 0.18))},
      {0.1f, 44100.0f, 0.5f, 1.0 - std::exp(-128.0 / (44100.0 * 0.00005))},
  };
  for (const Case& c : kCases) {
    std::vector<float> scale(kSmootherBins, c.scale), coef(kSmootherBins);
    BuildSmoothingCoefficients(c.timeMs, c.rate, scale.data(), coef.data());
    EXPECT_NEAR(coef[0], c.expected, 1e-6);
    // With the same scale in every bin, the last bin's coefficient equals the first's.
    EXPECT_EQ(coef[1024], coef[0]);
  }
}

TEST(SmootherNeighbourhood, BoundsOfChosenBins) {
  struct Case {
    int bins;  // 1025: long analysis, 257: short
    float detail;
    int bin;
    std::int64_t ls, le, rs, re;
  };
  // Rounded by hand from k * 2^(+-0.24 d) and k * 2^(+-d), d = 0.125^detail, with the minimum widths.
  const Case kCases[] = {
      {1025, 0.0f, 400, 200, 339, 473, 801},   {1025, 1.0f, 400, 367, 392, 409, 437},
      {1025, 1.0f, 10, 2, 4, 17, 19},           {1025, 0.0f, 1024, 512, 867, 1025, 1025},
      {1025, 0.6f, 100, 82, 94, 107, 123},      {1025, 0.6f, 3, 1, 1, 10, 12},
      {1025, 0.6f, 0, 1, 1, 1, 1},              {257, 0.6f, 100, 82, 95, 106, 123},
      {257, 0.0f, 250, 125, 212, 257, 257},     {257, 1.0f, 5, 1, 3, 8, 10},
      {257, 0.0f, 0, 1, 1, 1, 1},
  };
  auto longBounds = std::make_unique<SmootherNeighbourhood<kSmootherBins>>();
  auto shortBounds = std::make_unique<SmootherNeighbourhood<kSmootherShortBins>>();
  for (const Case& c : kCases) {
    SCOPED_TRACE("bins " + std::to_string(c.bins) + " detail " + std::to_string(c.detail) + " bin " + std::to_string(c.bin));
    std::int64_t got[4];
    // The long layout is built with an inner margin of 6 bins and the short one with 2, the same
    // margins later checked by `ExpectOrderedFlanks`.
    if (c.bins == kSmootherBins) {
      BuildNeighbourhood(c.detail, 48000.0f, 6, *longBounds);
      const auto& b = *longBounds;
      got[0] = b.leftStart[c.bin], got[1] = b.leftEnd[c.bin], got[2] = b.rightStart[c.bin], got[3] = b.rightEnd[c.bin];
    } else {
      BuildNeighbourhood(c.detail, 48000.0f, 2, *shortBounds);
      const auto& b = *shortBounds;
      got[0] = b.leftStart[c.bin], got[1] = b.leftEnd[c.bin], got[2] = b.rightStart[c.bin], got[3] = b.rightEnd[c.bin];
    }
    EXPECT_EQ(got[0], c.ls);
    EXPECT_EQ(got[1], c.le);
    EXPECT_EQ(got[2], c.rs);
    EXPECT_EQ(got[3], c.re);
  }
}

// Checks bins 1 to Bins-1; bin 0 is skipped, since its bounds are all 1 in the hand-rounded cases.
template <int Bins>
void ExpectOrderedFlanks(const SmootherNeighbourhood<Bins>& b, int minInner) {
  for (int k = 1; k < Bins; ++k) {
    SCOPED_TRACE("bin " + std::to_string(k));
    ASSERT_LE(1, b.leftStart[k]);
    ASSERT_LE(b.leftStart[k], b.leftEnd[k]);
    ASSERT_LE(b.leftEnd[k], b.rightStart[k]);
    ASSERT_LE(b.rightStart[k], b.rightEnd[k]);
    ASSERT_LE(b.rightEnd[k], Bins);
    // The inner region keeps minInner bins each side clear; a flank that is not cut off by the
    // ends of the spectrum spans at least 2 bins.
    ASSERT_LE(b.leftEnd[k], std::max<std::int64_t>(1, k - minInner));
    ASSERT_GE(b.rightStart[k], std::min<std::int64_t>(Bins, k + minInner + 1));
    // A flank pinned at an end of the spectrum may be narrower than 2 bins, so the width is
    // checked only when it is not pinned.
    if (b.leftStart[k] > 1) {
      ASSERT_GE(b.leftEnd[k] - b.leftStart[k], 2);
    }
    if (b.rightEnd[k] < Bins) {
      ASSERT_GE(b.rightEnd[k] - b.rightStart[k], 2);
    }
  }
}

TEST(SmootherNeighbourhood, FlanksAreOrderedAtEveryRateAndDetail) {
  auto longBounds = std::make_unique<SmootherNeighbourhood<kSmootherBins>>();
  auto shortBounds = std::make_unique<SmootherNeighbourhood<kSmootherShortBins>>();
  // Every combination of the four rates and the three detail values is checked for both layouts.
  for (float rate : {44100.0f, 48000.0f, 96000.0f, 192000.0f})
    for (float detail : {0.0f, 0.6f, 1.0f}) {
      SCOPED_TRACE("rate " + std::to_string(rate) + " detail " + std::to_string(detail));
      BuildNeighbourhood(detail, rate, 6, *longBounds);
      BuildNeighbourhood(detail, rate, 2, *shortBounds);
      ExpectOrderedFlanks(*longBounds, 6);
      ExpectOrderedFlanks(*shortBounds, 2);
    }
}

}  // namespace
