// Settings of the Limiter: validation, and the faded switch when a change of lookahead or true
// peak moves the delay line; the mute after a reset request.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/dsp/limiter/limiter_test_support.h"

namespace {

using namespace limiter_test;

TEST(LimiterSettings, ValidationClampsLevelsAndReplacesNonFiniteOnes) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float thresholdDb, ceilingDb;
    float expectedThresholdDb, expectedCeilingDb;
  };
  const Case kCases[] = {
      {-40.0f, 1.0f, -30.0f, 0.0f},   {-12.5f, -0.7f, -12.5f, -0.7f}, {0.5f, -31.0f, 0.0f, -30.0f},
      {kNaN, kNaN, 0.0f, -0.3f},      {kInf, -kInf, 0.0f, -0.3f},     {-kInf, kInf, 0.0f, -0.3f},
      {-30.0f, -30.0f, -30.0f, -30.0f},
  };
  for (const Case& c : kCases) {
    const LimiterSettings valid = ValidateLimiterSettings({c.thresholdDb, c.ceilingDb, true, false});
    EXPECT_EQ(valid.thresholdDb, c.expectedThresholdDb) << c.thresholdDb;
    EXPECT_EQ(valid.ceilingDb, c.expectedCeilingDb) << c.ceilingDb;
    EXPECT_TRUE(valid.lookahead);
    EXPECT_FALSE(valid.truePeak);
  }
}

// The shape of the output around a settings change, for a constant input below the threshold
// with a drive of 1, so the output is the input times the fade gain.
struct FadeShape {
  int fadeOut = 0;   // frames from the change to the first silent one
  int silent = 0;    // silent frames
  int fadeIn = 0;    // frames from the first non-silent one until the full level
  bool linear = true;
};

constexpr double kLevel = 0.25;

FadeShape Measure(const std::vector<double>& out, int change) {
  FadeShape shape;
  int i = change;
  while (i < static_cast<int>(out.size()) && out[i] != 0.0) ++i;
  shape.fadeOut = i - change;
  const int silentStart = i;
  while (i < static_cast<int>(out.size()) && out[i] == 0.0) ++i;
  shape.silent = i - silentStart;
  const int fadeInStart = i;
  while (i < static_cast<int>(out.size()) && out[i] < static_cast<float>(kLevel)) ++i;
  shape.fadeIn = i - fadeInStart + 1;
  // Both ramps move by equal steps.
  for (int k = change + 1; k < silentStart; ++k)
    if (std::fabs((out[k - 1] - out[k]) - kLevel / shape.fadeOut) > 1e-4 * kLevel) shape.linear = false;
  for (int k = fadeInStart + 1; k < i; ++k)
    if (std::fabs((out[k] - out[k - 1]) - kLevel / shape.fadeIn) > 1e-4 * kLevel) shape.linear = false;
  return shape;
}

TEST(LimiterSettings, ConfigurationChangeFadesOutStaysSilentWhileRefillingAndFadesIn) {
  struct Case {
    Configuration from;
    LimiterSettings to;
    double rate;
    bool fades;
    int fade;    // 2.5 ms
    int silent;  // the switch frame and the new delay
  };
  const LimiterSettings lookahead{0, 0, true, false}, truePeak{0, 0, false, true}, both{0, 0, true, true},
      undelayed{0, 0, false, false};
  const Case kCases[] = {
      {kUndelayed, lookahead, 48000, true, 120, 73},  {kLookahead, undelayed, 48000, true, 120, 1},
      {kLookahead, truePeak, 48000, true, 120, 73},   {kLookahead, both, 48000, true, 120, 73},
      {kTruePeak, undelayed, 48000, true, 120, 1},    {kUndelayed, truePeak, 96000, true, 240, 145},
      {kTruePeak, both, 48000, false, 0, 0},          {kLookahead, lookahead, 48000, false, 0, 0},
  };
  constexpr int kChange = 8 * kBlock;
  for (const Case& c : kCases) {
    const std::string name = std::string(c.from.name) + " to lookahead " + std::to_string(c.to.lookahead) +
                             ", true peak " + std::to_string(c.to.truePeak) + " at " + std::to_string(c.rate);
    auto limiter = MakeLimiter(Settings(c.from, 0.0f, 0.0f), c.rate);
    const Stereo in = Spread(std::vector<double>(kChange + 4096, kLevel), 0, 1.0);
    const Result r = Process(*limiter, in, [&](int first, LimiterProcessor& l) {
      if (first == kChange) l.SetSettings(c.to);
    });
    for (int i = 1000; i < kChange; ++i) ASSERT_EQ(r.out.ch[0][i], static_cast<float>(kLevel)) << name;
    if (!c.fades) {
      for (int i = kChange; i < in.Frames(); ++i) ASSERT_EQ(r.out.ch[0][i], static_cast<float>(kLevel)) << name;
      continue;
    }
    const FadeShape shape = Measure(r.out.ch[0], kChange);
    EXPECT_NEAR(shape.fadeOut, c.fade - 1, 1) << name;
    EXPECT_EQ(shape.silent, c.silent) << name;
    EXPECT_NEAR(shape.fadeIn, c.fade, 1) << name;
    EXPECT_TRUE(shape.linear) << name;
    // The dry output fades with it.
    for (int i = kChange; i < in.Frames(); ++i) ASSERT_EQ(r.dry.ch[0][i], r.out.ch[0][i]) << name;
  }
}

TEST(LimiterSettings, RequestedSwitchRunsEvenWhenTheSettingsReturn) {
  auto limiter = MakeLimiter(Settings(kUndelayed, 0.0f, 0.0f));
  constexpr int kChange = 1024, kReturn = kChange + 60;
  const Stereo in = Spread(std::vector<double>(kChange + 2048, kLevel), 0, 1.0);
  Stereo out = Silence(in.Frames());
  // Three calls: up to the change, into the middle of the fade-out, and the rest.
  const int bounds[] = {0, kChange, kReturn, in.Frames()};
  for (int k = 0; k < 3; ++k) {
    if (k == 1) limiter->SetSettings(Settings(kLookahead, 0.0f, 0.0f));
    if (k == 2) limiter->SetSettings(Settings(kUndelayed, 0.0f, 0.0f));
    const double* inputs[2] = {in.ch[0].data() + bounds[k], in.ch[1].data() + bounds[k]};
    double* outputs[2] = {out.ch[0].data() + bounds[k], out.ch[1].data() + bounds[k]};
    limiter->ProcessBlock(inputs, outputs, 2, bounds[k + 1] - bounds[k]);
  }
  // The switch happens, into the configuration the settings hold by then.
  const FadeShape shape = Measure(out.ch[0], kChange);
  EXPECT_NEAR(shape.fadeOut, 119, 1);
  EXPECT_EQ(shape.silent, 1);
  EXPECT_NEAR(shape.fadeIn, 120, 1);
  for (int i = kChange + 400; i < in.Frames(); ++i) ASSERT_EQ(out.ch[0][i], static_cast<float>(kLevel)) << i;
}

TEST(LimiterSettings, MuteAfterResetIsSilentUntilTheDelayLineRefills) {
  struct Case {
    Configuration config;
    int silent;
    int fadeIn;
  };
  const Case kCases[] = {{kLookahead, 72, 120}, {kTruePeak, 72, 120}, {kUndelayed, 0, 0}};
  constexpr int kReset = 4 * kBlock;
  for (const Case& c : kCases) {
    auto limiter = MakeLimiter(Settings(c.config, 0.0f, 0.0f));
    const Stereo in = Spread(std::vector<double>(kReset + 1024, kLevel), 0, 1.0);
    const Result r = Process(*limiter, in, [&](int first, LimiterProcessor& l) {
      if (first != kReset) return;
      l.Reset();
      l.MuteUntilRefilled();
    });
    if (c.silent == 0) {
      for (int i = kReset - 100; i < in.Frames(); ++i) ASSERT_EQ(r.out.ch[1][i], static_cast<float>(kLevel)) << c.config.name;
      continue;
    }
    const FadeShape shape = Measure(r.out.ch[1], kReset);
    EXPECT_EQ(shape.fadeOut, 0) << c.config.name;
    EXPECT_EQ(shape.silent, c.silent) << c.config.name;
    EXPECT_NEAR(shape.fadeIn, c.fadeIn, 1) << c.config.name;
  }
}

}  // namespace
