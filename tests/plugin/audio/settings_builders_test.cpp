/*
 * Tests how the Build*Settings functions turn raw parameter values into processor records.
 * Percentages are divided by 100, switches count as on from 0.5, and the width mode is cut to a
 * whole number in 0..2. LatencyFor gives the latency passed in only when a limiter switch is on.
 */
#include "src/plugin/audio/settings_builders.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/plugin/plugin_test_support.h"

namespace ulvaren::plugin {
namespace {

ParameterValues Defaults() { return ReadParameterValues(test::ParameterList()); }

TEST(SettingsBuilders, DefaultParametersGiveTheProcessorsDefaultRecords) {
  const ParameterValues values = Defaults();
  EXPECT_EQ(BuildSmootherSettings(values), SmootherSettings());
  const WidthSettings width = BuildWidthSettings(values);
  EXPECT_EQ(width.amount, 0.0f);
  EXPECT_EQ(width.mode, kWidthModeAuto);
  const LimiterSettings limiter = BuildLimiterSettings(values);
  EXPECT_EQ(limiter.thresholdDb, 0.0f);
  EXPECT_EQ(limiter.ceilingDb, -0.3f);
  EXPECT_FALSE(limiter.lookahead);
  EXPECT_FALSE(limiter.truePeak);
}

TEST(SettingsBuilders, SmootherFieldsFromTheirParameters) {
  ParameterValues v = Defaults();
  v[kSmootherDepth] = 50.0;
  v[kSmootherDetail] = 12.5;
  v[kSmootherAttack] = 3.25;
  v[kSmootherRelease] = 400.0;
  // kNode3 parameters land in nodes[2] and kNode6 in nodes[5], so the node array counts from zero.
  v[kNode3Freq] = 1234.5;
  v[kNode3Threshold] = 4.5;
  v[kNode3Q] = 2.5;
  // 0.49 stays off, while 0.5 on node 6 turns on.
  v[kNode3On] = 0.49;
  v[kNode3Depth] = 100.0;
  v[kNode6Depth] = 25.0;
  v[kNode6On] = 0.5;
  const SmootherSettings s = BuildSmootherSettings(v);
  EXPECT_EQ(s.depth, 0.5f);
  EXPECT_EQ(s.detail, 0.125f);
  EXPECT_EQ(s.attackMs, 3.25f);
  EXPECT_EQ(s.releaseMs, 400.0f);
  EXPECT_EQ(s.nodes[2].freqHz, 1234.5f);
  EXPECT_EQ(s.nodes[2].thresholdDb, 4.5f);
  EXPECT_EQ(s.nodes[2].q, 2.5f);
  EXPECT_FALSE(s.nodes[2].on);
  EXPECT_EQ(s.nodes[2].depth, 1.0f);
  EXPECT_EQ(s.nodes[5].depth, 0.25f);
  EXPECT_TRUE(s.nodes[5].on);
  // A node whose parameters were not touched keeps the default record.
  EXPECT_EQ(s.nodes[1], SmootherSettings().nodes[1]);
}

TEST(SettingsBuilders, WidthModeTruncatedAndLimited) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    int mode;
  };
  // Values are cut toward zero, then limited. 1.99 becomes 1, and 3.0 and 1e300 become 2. -0.5 and
  // every negative value become 0, and NaN becomes 0 as well.
  constexpr Case kCases[] = {{0.0, 0}, {0.9, 0}, {1.0, 1}, {1.99, 1}, {2.0, 2},   {2.9, 2},
                             {3.0, 2}, {1e300, 2}, {-0.5, 0}, {-3.0, 0}, {-1e300, 0}, {kNaN, 0}};
  ParameterValues v = Defaults();
  for (const auto& c : kCases) {
    v[kWidthMode] = c.value;
    EXPECT_EQ(BuildWidthSettings(v).mode, c.mode) << c.value;
  }
  // The amount is a percentage: -100 gives -1 and 37 gives 0.37.
  v[kWidth] = -100.0;
  EXPECT_EQ(BuildWidthSettings(v).amount, -1.0f);
  v[kWidth] = 37.0;
  EXPECT_EQ(BuildWidthSettings(v).amount, 0.37f);
}

TEST(SettingsBuilders, LimiterSwitchesAndTheLatencyThatFollowsThem) {
  struct Case {
    double lookahead, truePeak;
    int latency;
  };
  constexpr Case kCases[] = {{0, 0, 0}, {1, 0, 72}, {0, 1, 72}, {1, 1, 72}, {0.49, 0.49, 0}, {0.5, 0, 72}};
  ParameterValues v = Defaults();
  v[kLimiterThreshold] = -12.5;
  v[kLimiterCeiling] = -1.0;
  for (const auto& c : kCases) {
    v[kLimiterLookahead] = c.lookahead;
    v[kLimiterTruePeak] = c.truePeak;
    const LimiterSettings s = BuildLimiterSettings(v);
    EXPECT_EQ(s.lookahead, c.lookahead >= 0.5);
    EXPECT_EQ(s.truePeak, c.truePeak >= 0.5);
    EXPECT_EQ(s.thresholdDb, -12.5f);
    EXPECT_EQ(s.ceilingDb, -1.0f);
    // LatencyFor returns the 72 passed in when lookahead or true peak is on, and 0 when both are
    // off.
    EXPECT_EQ(LatencyFor(v, 72), c.latency);
  }
}

}  // namespace
}  // namespace ulvaren::plugin
