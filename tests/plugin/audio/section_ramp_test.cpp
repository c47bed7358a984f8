/*
 * Tests SectionRamp, a linear 20 ms gain fade, and CrossFade. It checks fade lengths across sample
 * rates, reversal mid-fade, the running and first flags at each block start, and the exact ends of
 * the mix.
 */
#include "src/plugin/audio/section_ramp.h"

#include <gtest/gtest.h>

#include <limits>

namespace ulvaren::plugin {
namespace {

// Frames until a ramp that starts fully on reaches 0 after being switched off.
int FramesToSilence(SectionRamp& ramp) {
  ramp.StartBlock(false);
  int frames = 0;
  // The 100000 cap ends the loop should the ramp never reach 0.
  while (ramp.value > 0.0 && frames < 100000) {
    ramp.Advance();
    ++frames;
  }
  return frames;
}

TEST(SectionRamp, AFadeLastsTwentyMilliseconds) {
  struct Case {
    double sampleRate;
    int frames;
  };
  // 20 ms is 960 frames at 48 kHz, 882 at 44.1 kHz and 1920 at 96 kHz. A zero, negative, NaN or
  // infinite rate falls back to the 48 kHz step.
  constexpr Case kCases[] = {{48000.0, 960}, {44100.0, 882}, {96000.0, 1920}, {0.0, 960},
                             {-1.0, 960},    {std::numeric_limits<double>::quiet_NaN(), 960},
                             {std::numeric_limits<double>::infinity(), 960}};
  for (const auto& c : kCases) {
    SectionRamp ramp;
    ramp.step = SectionRamp::StepFor(c.sampleRate);
    EXPECT_EQ(FramesToSilence(ramp), c.frames) << c.sampleRate;
  }
  SectionRamp fresh;  // before any set-up: the 48 kHz step
  EXPECT_EQ(FramesToSilence(fresh), 960);
}

TEST(SectionRamp, FadeIsLinearAndReversesWhereItStands) {
  SectionRamp ramp;
  ramp.SetTo(false);
  ramp.StartBlock(true);
  for (int i = 1; i <= 480; ++i) EXPECT_NEAR(ramp.Advance(), i / 960.0, 1e-12);
  // After 480 steps up the value is 0.5; switching off continues down from there to 479/960
  // instead of jumping.
  ramp.StartBlock(false);
  EXPECT_NEAR(ramp.Advance(), 479 / 960.0, 1e-12);
  for (int i = 0; i < 2000; ++i) ramp.Advance();
  // Extra steps leave exactly 0, so the ramp stops at its end.
  EXPECT_EQ(ramp.value, 0.0);
}

TEST(SectionRamp, BlockStartsRunWhileFadingAndReportOnlyTheStartFromIdle) {
  SectionRamp ramp;
  ramp.SetTo(false);
  struct Step {
    bool active;
    int advanceFrames;  // after the start
    bool running, first;
  };
  // off -> on (first) -> on -> off, fading for two blocks -> idle -> off -> on again (first).
  constexpr Step kSteps[] = {{false, 0, false, false}, {true, 960, true, true}, {true, 256, true, false},
                             {false, 500, true, false}, {false, 500, true, false}, {false, 0, false, false},
                             {true, 10, true, true},    {false, 5, true, false},   {true, 0, true, false}};
  // Two off blocks of 500 frames pass the 960 needed, so the next off block is idle. Switching on
  // mid-fade reports running but not first.
  for (const auto& s : kSteps) {
    const auto start = ramp.StartBlock(s.active);
    EXPECT_EQ(start.running, s.running);
    EXPECT_EQ(start.first, s.first);
    for (int i = 0; i < s.advanceFrames; ++i) ramp.Advance();
  }
}

TEST(SectionRamp, CrossFadeEnds) {
  // CrossFade(a, b, t) gives exactly a at t = 0 and exactly b at t = 1, even if the other side is
  // NaN. Between the ends, going from 1.0 to 0.0 at 0.25 gives 0.75.
  EXPECT_EQ(CrossFade(0.25, std::numeric_limits<double>::quiet_NaN(), 0.0), 0.25);
  EXPECT_EQ(CrossFade(std::numeric_limits<double>::quiet_NaN(), 0.5, 1.0), 0.5);
  EXPECT_DOUBLE_EQ(CrossFade(1.0, 0.0, 0.25), 0.75);
}

}  // namespace
}  // namespace ulvaren::plugin
