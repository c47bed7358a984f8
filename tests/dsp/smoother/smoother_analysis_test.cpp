#include "src/dsp/smoother/smoother_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kBin2k = 80;  // 2000 Hz at 51.2 kHz, where the fixed curve is 0.78

// Silence with empty neighbourhoods: every level is -200 dB and every excess exactly 0, so a
// threshold of -x puts each bin at x dB above it.
class CutsTest : public ::testing::Test {
 protected:
  CutsTest() {
    mRate->Build(51200.0f);
    mAnalysis->Reset();
    mAnalysis->UpdateSpectra(*mRate);
    for (int k = 0; k < kSmootherBins; ++k) {
      mShape->nodeDepth[k] = 1.0f;
      mShape->attackCoef[k] = 1.0f;  // a cut reaches its target in one hop
      mShape->releaseCoef[k] = 1.0f;
    }
  }

  void SetExcessOverThreshold(float x) {
    for (int k = 0; k < kSmootherBins; ++k) mShape->threshold[k] = -x;
  }

  std::unique_ptr<SmootherRateTables> mRate = std::make_unique<SmootherRateTables>();
  std::unique_ptr<SmootherSettingsTables> mShape = std::make_unique<SmootherSettingsTables>();
  std::unique_ptr<SmootherAnalysis> mAnalysis = std::make_unique<SmootherAnalysis>();
};

TEST_F(CutsTest, SoftKneeDepthCurveAndLimit) {
  struct Case {
    float excessOverThreshold;
    float depth;
    double expectedCut;  // at 2000 Hz: 6 * knee * depth * 0.78, at most 20
  };
  const Case kCases[] = {
      {3.0f, 1.0f, 6 * 3 * 0.78},       // the knee ends: s = x
      {0.0f, 1.0f, 6 * 0.75 * 0.78},    // at the threshold: s = 0.75
      {-1.0f, 1.0f, 6 * (4.0 / 12) * 0.78},
      {-3.0f, 1.0f, 0.0},               // the knee starts
      {-8.0f, 1.0f, 0.0},
      {5.0f, 1.0f, 20.0},               // 23.4 dB, limited
      {3.0f, 0.5f, 6 * 3 * 0.5 * 0.78},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("x " + std::to_string(c.excessOverThreshold) + " depth " + std::to_string(c.depth));
    SetExcessOverThreshold(c.excessOverThreshold);
    mAnalysis->Reset();
    const float maxCut = mAnalysis->ComputeCuts(*mRate, *mShape, c.depth);
    EXPECT_EQ(mAnalysis->Excess()[kBin2k], 0.0f);
    EXPECT_NEAR(mAnalysis->Cut()[kBin2k], c.expectedCut, 1e-5);
    EXPECT_EQ(mAnalysis->Cut()[2], 0.0f);  // the fixed curve is 0 below 100 Hz
    EXPECT_GE(maxCut, mAnalysis->Cut()[kBin2k]);
    EXPECT_LE(maxCut, 20.0f);
  }
}

TEST_F(CutsTest, AttackTowardsAndReleaseFromTheTarget) {
  SetExcessOverThreshold(5.0f);
  for (int k = 0; k < kSmootherBins; ++k) {
    mShape->attackCoef[k] = 0.25f;
    mShape->releaseCoef[k] = 0.5f;
  }
  mAnalysis->ComputeCuts(*mRate, *mShape, 1.0f);
  EXPECT_FLOAT_EQ(mAnalysis->Cut()[kBin2k], 5.0f);  // a quarter of the way to 20
  mAnalysis->ComputeCuts(*mRate, *mShape, 1.0f);
  EXPECT_FLOAT_EQ(mAnalysis->Cut()[kBin2k], 8.75f);

  // At depth 0 the cut halves every hop and becomes exactly 0 once below 1e-6 dB.
  float expected = 8.75f;
  for (int hop = 1;; ++hop) {
    const float maxCut = mAnalysis->ComputeCuts(*mRate, *mShape, 0.0f);
    expected *= 0.5f;
    if (expected < 1e-6f) {
      EXPECT_EQ(mAnalysis->Cut()[kBin2k], 0.0f);
      EXPECT_EQ(maxCut, 0.0f);
      break;
    }
    ASSERT_EQ(mAnalysis->Cut()[kBin2k], expected) << hop;
    ASSERT_GT(maxCut, 0.0f);
  }
}

TEST_F(CutsTest, NonFiniteAnalysisDrivesEveryCutToTheLimit) {
  // Full-scale floats overflow the transform: levels and excesses are no longer finite.
  for (int i = 0; i < kSmootherLongSize; ++i) mAnalysis->Push(i % 2 ? 3e38f : -3e38f);
  mAnalysis->UpdateSpectra(*mRate);
  SetExcessOverThreshold(0.0f);
  const float maxCut = mAnalysis->ComputeCuts(*mRate, *mShape, 0.0f);
  EXPECT_EQ(maxCut, 20.0f);
  for (int k = 0; k < kSmootherBins; ++k) ASSERT_EQ(mAnalysis->Cut()[k], 20.0f) << k;
}

TEST(SmootherAnalysis, ToneStandsAboveItsNeighbourhood) {
  auto rate = std::make_unique<SmootherRateTables>();
  auto shape = std::make_unique<SmootherSettingsTables>();
  auto analysis = std::make_unique<SmootherAnalysis>();
  rate->Build(48000.0f);
  BuildNeighbourhood(0.6f, 48000.0f, 6, shape->longBounds);
  BuildNeighbourhood(0.6f, 48000.0f, 2, shape->shortBounds);
  analysis->Reset();
  struct Case {
    int bin;  // the tone sits exactly on a bin of the long analysis
    float minExcessDb;
  };
  for (const Case& c : {Case{43, 40.0f}, Case{200, 40.0f}, Case{700, 40.0f}}) {
    for (int i = 0; i < kSmootherLongSize; ++i)
      analysis->Push(static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * c.bin * i / kSmootherLongSize)));
    analysis->UpdateSpectra(*rate);
    analysis->ComputeCuts(*rate, *shape, 0.0f);
    EXPECT_GT(analysis->Excess()[c.bin], c.minExcessDb) << c.bin;
    EXPECT_EQ(analysis->Excess()[0], 0.0f);
    // Away from the tone (a short-analysis bin spans four long ones) there is only rounding noise.
    for (int k = 0; k < kSmootherBins; ++k)
      if (std::abs(k - c.bin) > 8) {
        ASSERT_LT(analysis->Excess()[k], analysis->Excess()[c.bin] - 20.0f) << k;
      }
  }
}

// The ring filled a run at a time, runs of several lengths crossing its end, holds what it holds
// when filled one sample at a time: the spectra and the excesses are the same to the bit.
TEST(SmootherAnalysis, RunsJoinTheRingAsSingleSamplesDo) {
  auto rate = std::make_unique<SmootherRateTables>();
  auto shape = std::make_unique<SmootherSettingsTables>();
  rate->Build(48000.0f);
  BuildNeighbourhood(0.6f, 48000.0f, 6, shape->longBounds);
  BuildNeighbourhood(0.6f, 48000.0f, 2, shape->shortBounds);
  auto single = std::make_unique<SmootherAnalysis>();
  auto runs = std::make_unique<SmootherAnalysis>();
  single->Reset();
  runs->Reset();
  constexpr int kSamples = 3 * kSmootherLongSize + 111;
  std::vector<float> x(kSamples);
  for (int i = 0; i < kSamples; ++i) x[i] = static_cast<float>(std::sin(0.37 * i) + 0.5 * std::sin(0.011 * i * i));
  for (float v : x) single->Push(v);
  const int kRunLengths[] = {1, 32, 7, 64, 2048, 29};
  for (int i = 0, r = 0; i < kSamples; ++r) {
    const int n = std::min(kRunLengths[r % std::size(kRunLengths)], kSamples - i);
    runs->PushRun(x.data() + i, n);
    i += n;
  }
  for (SmootherAnalysis* a : {single.get(), runs.get()}) {
    a->UpdateSpectra(*rate);
    a->ComputeCuts(*rate, *shape, 1.0f);
  }
  for (int k = 0; k < kSmootherBins; ++k) ASSERT_EQ(runs->Excess()[k], single->Excess()[k]) << k;
}

}  // namespace
