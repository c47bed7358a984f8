/*
 * Checks SmootherNodeCurves, which turns the node settings into a per-bin threshold and depth over
 * the log2Freq table of SmootherRateTables. Each active node pulls the threshold below 12 dB
 * through a bell in log frequency, and the threshold stops at -6. Depth is the node depths
 * weighted by each node's pull, scaled by how far the threshold sits below 12 over 6 dB. The tests
 * cover nodes that cannot cut and worked values around one and two nodes. They also check that
 * weights kept between builds match a fresh build after random edits and a rate change, and that
 * every SIMD path matches a bin-by-bin scalar sum.
 */
#include "src/dsp/smoother/smoother_node_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "src/dsp/smoother/smoother_node_shape.h"
#include "tests/dsp/simd/simd_paths.h"

namespace {

// At 51.2 kHz bin k is 25 k Hz: 1000 Hz is bin 40, 2000 Hz bin 80, 4000 Hz bin 160.
constexpr int kBin1k = 40, kBin2k = 80, kBin4k = 160;
// For example 1 / (1.6 * 0.625) = 1, so 2000 Hz is one deviation from a 1000 Hz node and 4000 Hz
// is two.
constexpr float kOneOctaveQ = 0.625f;  // standard deviation 1/(1.6 q) = 1 octave

struct Curves {
  // Both curves start at -99, so any bin that Build leaves unwritten would fail the checks.
  std::vector<float> threshold = std::vector<float>(kSmootherBins, -99.0f);
  std::vector<float> depth = std::vector<float>(kSmootherBins, -99.0f);
};

class NodeCurvesTest : public ::testing::Test {
 protected:
  NodeCurvesTest() { mRate->Build(51200.0f); }

  Curves Build(const SmootherNode (&nodes)[kSmootherNodeCount]) {
    Curves c;
    mCurves->Build(nodes, mRate->log2Freq, c.threshold.data(), c.depth.data());
    return c;
  }

  std::unique_ptr<SmootherRateTables> mRate = std::make_unique<SmootherRateTables>();
  std::unique_ptr<SmootherNodeCurves> mCurves = std::make_unique<SmootherNodeCurves>();
};

SmootherSettings NodesOff() {
  SmootherSettings s;
  for (SmootherNode& n : s.nodes) n.on = false;
  return s;
}

TEST_F(NodeCurvesTest, NodesThatCannotCutLeaveThresholdAt12AndNoDepth) {
  SmootherSettings off = NodesOff();
  SmootherSettings at12;  // the defaults: all on, threshold 12
  SmootherSettings above12;
  for (SmootherNode& n : above12.nodes) n.thresholdDb = 15.0f;
  for (const SmootherSettings* s : {&off, &at12, &above12}) {
    const Curves c = Build(s->nodes);
    for (int k = 0; k < kSmootherBins; ++k) {
      ASSERT_EQ(c.threshold[k], 12.0f) << k;
      ASSERT_EQ(c.depth[k], 0.0f) << k;
    }
  }
}

TEST_F(NodeCurvesTest, ThresholdAndDepthAroundNodes) {
  struct Case {
    const char* name;
    std::vector<SmootherNode> on;  // the nodes that are on; the rest are off
    int bin;
    float threshold, depth;
    float tolerance;
  };
  const double e05 = std::exp(-0.5), e2 = std::exp(-2.0);
  // Worked values for a node at 0 dB, whose pull is -12. One octave away the weight is e^-0.5,
  // giving threshold 12 - 7.28 = 4.72 and depth clamp(7.28 / 6) = 1. Two octaves away the
  // threshold is 12 - 1.62 = 10.38 and the depth 1.62 / 6 = 0.27. Two coincident nodes pull -24,
  // which stops at -6. For midway, the weights are equal, so depth is (1 + 0) / 2 = 0.5 and the
  // scale clamps to 1.
  const Case kCases[] = {
      {"at the node", {{1000, 0, kOneOctaveQ, true, 1}}, kBin1k, 0.0f, 1.0f, 0.0f},
      {"one deviation away", {{1000, 0, kOneOctaveQ, true, 1}}, kBin2k, float(12 - 12 * e05), 1.0f, 1e-5f},
      {"two deviations away", {{1000, 0, kOneOctaveQ, true, 1}}, kBin4k, float(12 - 12 * e2), float(12 * e2 / 6), 1e-5f},
      {"q 1 is 1/1.6 octave", {{1000, 0, 1.0f, true, 1}}, kBin2k, float(12 - 12 * std::exp(-0.5 * 1.6 * 1.6)),
       float(2 * std::exp(-0.5 * 1.6 * 1.6)), 1e-5f},
      {"two coincident nodes stop at -6", {{1000, 0, 1, true, 1}, {1000, 0, 1, true, 1}}, kBin1k, -6.0f, 1.0f, 0.0f},
      {"threshold -3 acts as 0", {{1000, -3, 1, true, 1}}, kBin1k, 0.0f, 1.0f, 0.0f},
      {"threshold 6", {{1000, 6, 1, true, 0.5f}}, kBin1k, 6.0f, 0.5f, 1e-6f},
      {"node depth above 1 acts as 1", {{1000, 0, 1, true, 4.0f}}, kBin1k, 0.0f, 1.0f, 0.0f},
      {"depths weighted by pull, midway", {{1000, 0, kOneOctaveQ, true, 1}, {4000, 0, kOneOctaveQ, true, 0}}, kBin2k,
       float(12 - 24 * e05), 0.5f, 1e-5f},
      {"frequency below 1 Hz acts as 1 Hz", {{0.001f, 0, 1, true, 1}}, 0, 0.0f, 1.0f, 0.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SmootherSettings s = NodesOff();
    for (size_t n = 0; n < c.on.size(); ++n) s.nodes[n] = c.on[n];
    const Curves curves = Build(s.nodes);
    EXPECT_NEAR(curves.threshold[c.bin], c.threshold, c.tolerance);
    EXPECT_NEAR(curves.depth[c.bin], c.depth, c.tolerance);
    // No combination of nodes may take the threshold below -6.
    for (int k = 0; k < kSmootherBins; ++k) ASSERT_GE(curves.threshold[k], -6.0f);
  }
}

// The weights kept per node must give, after any sequence of changes, what a fresh build gives.
TEST_F(NodeCurvesTest, KeptWeightsGiveTheSameCurvesAsAFreshBuild) {
  // Sixty random edits, one field of one node each, with ranges reaching slightly past the limits
  // of threshold, q and depth.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> freq(20, 20000), threshold(-2, 14), q(0.02f, 8), depth(-0.2f, 1.2f);
  SmootherSettings s;
  for (int step = 0; step < 60; ++step) {
    SmootherNode& node = s.nodes[rng() % kSmootherNodeCount];
    switch (rng() % 5) {
      case 0: node.freqHz = freq(rng); break;
      case 1: node.thresholdDb = threshold(rng); break;
      case 2: node.q = q(rng); break;
      case 3: node.on = !node.on; break;
      default: node.depth = depth(rng); break;
    }
    // The kept weights depend on log2Freq, so after the rate table is rebuilt they are invalidated
    // before the next Build.
    if (step == 30) {  // as after a new sample rate
      mRate->Build(44100.0f);
      mCurves->Invalidate();
    }
    const Curves kept = Build(s.nodes);
    SmootherNodeCurves fresh;
    Curves expected;
    fresh.Build(s.nodes, mRate->log2Freq, expected.threshold.data(), expected.depth.data());
    // The curves must match to the bit, not just nearly.
    ASSERT_EQ(std::memcmp(kept.threshold.data(), expected.threshold.data(), sizeof(float) * kSmootherBins), 0) << step;
    ASSERT_EQ(std::memcmp(kept.depth.data(), expected.depth.data(), sizeof(float) * kSmootherBins), 0) << step;
  }
}

// The curves one bin at a time, as the header states them: each sum runs over the active nodes in
// node order, from 0.
Curves BinByBin(const SmootherNode (&nodes)[kSmootherNodeCount], const float* log2Freq) {
  // Here u = w * -pullDb is positive for a node that lowers the threshold, so the depth average
  // weights each node by how hard it pulls.
  Curves c;
  for (int k = 0; k < kSmootherBins; ++k) {
    float sumPull = 0.0f, sumU = 0.0f, sumUD = 0.0f;
    for (const SmootherNode& node : nodes) {
      const SmootherNodeShape shape = ShapeOfNode(node);
      if (!shape.active) continue;
      const float w = NodeWeight(log2Freq[k], shape.log2Hz, shape.q);
      // Each sum is written as a = a + term in node order. The float rounding then follows one
      // fixed order, which the vectorised paths must reproduce.
      sumPull = sumPull + w * shape.pullDb;
      const float u = w * -shape.pullDb;
      sumUD = sumUD + u * std::clamp(node.depth, 0.0f, 1.0f);
      sumU = sumU + u;
    }
    c.threshold[k] = std::max(-6.0f, 12.0f + sumPull);
    // When no node pulls down (sumU at most 1e-6), the weighted depth defaults to 1. The scale
    // below is then 0 unless the threshold was lowered.
    const float weightedDepth = sumU > 1e-6f ? sumUD / sumU : 1.0f;
    // The scale is 0 at threshold 12 and 1 at threshold 6 or below. For example, threshold 9
    // halves the weighted depth.
    c.depth[k] = weightedDepth * std::clamp((12.0f - c.threshold[k]) / 6.0f, 0.0f, 1.0f);
  }
  return c;
}

// Each SIMD path combines the nodes in vectors and the bins after the last whole vector one by one;
// every path must give the bits of the bin-by-bin sums.
TEST_F(NodeCurvesTest, EverySimdPathGivesTheBitsOfTheBinByBinCurves) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> freq(20, 20000), threshold(-2, 14), q(0.02f, 8), depth(-0.2f, 1.2f);
  std::vector<SmootherSettings> trials(20);
  for (SmootherSettings& s : trials)
    for (SmootherNode& n : s.nodes) n = SmootherNode{freq(rng), threshold(rng), q(rng), rng() % 4 != 0, depth(rng)};
  dsp_test::ForEachSimdPath([&](SimdPath) {
    for (size_t t = 0; t < trials.size(); ++t) {
      auto curves = std::make_unique<SmootherNodeCurves>();  // takes the path
      Curves got;
      curves->Build(trials[t].nodes, mRate->log2Freq, got.threshold.data(), got.depth.data());
      const Curves expected = BinByBin(trials[t].nodes, mRate->log2Freq);
      ASSERT_EQ(std::memcmp(got.threshold.data(), expected.threshold.data(), sizeof(float) * kSmootherBins), 0) << t;
      ASSERT_EQ(std::memcmp(got.depth.data(), expected.depth.data(), sizeof(float) * kSmootherBins), 0) << t;
    }
  });
}

}  // namespace
