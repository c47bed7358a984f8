// The meters' ballistics with the time given: the jump up, the fall at its rate down to the floor,
// the hold for 1.5 s and then after the falling value, the 0.01 dB redraw rule, and what a bad
// level or a bad clock does.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "src/editor/panels/limiter/meter_ballistics.h"
#include "src/platform/monotonic_clock.h"

namespace halvorsk::controls::limiter_panel {
namespace {

constexpr std::int64_t kStartNs = 7'000'000'000;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::int64_t At(double seconds) { return kStartNs + static_cast<std::int64_t>(std::llround(seconds * 1e9)); }

struct Step {
  double atSeconds;  // after kStartNs, where the state was last updated
  float inputDb;
  float value;  // expected after the step
  float hold;
  bool changed;
};

struct Sequence {
  const char* what;
  float fallDbPerSecond;
  float floorDb;
  float startDb;  // value and hold at kStartNs
  std::vector<Step> steps;
};

// Reduction meters fall at 30 dB/s to 0, output meters at 20 dB/s to −60.
const Sequence kSequences[] = {
    {"a reduction peak of 6 dB: the fill empties in 0.2 s, the hold stays 1.5 s, then takes the value",
     30.0f, 0.0f, 0.0f,
     {{0.02, 6.0f, 6.0f, 6.0f, true},
      {0.12, 0.0f, 3.0f, 6.0f, true},
      {0.22, 0.0f, 0.0f, 6.0f, true},
      {1.00, 0.0f, 0.0f, 6.0f, false},
      {1.50, 0.0f, 0.0f, 6.0f, false},
      {1.54, 0.0f, 0.0f, 0.0f, true}}},
    {"silence after a 0 dB output peak: the text's hold jumps to the falling level after 1.5 s",
     20.0f, -60.0f, -60.0f,
     {{0.0, 0.0f, 0.0f, 0.0f, true},
      {0.5, -60.0f, -10.0f, 0.0f, true},
      {1.4, -60.0f, -28.0f, 0.0f, true},
      {1.6, -60.0f, -32.0f, -32.0f, true},
      {2.0, -60.0f, -40.0f, -40.0f, true},
      {3.0, -60.0f, -60.0f, -60.0f, true},
      {3.5, -60.0f, -60.0f, -60.0f, false}}},
    {"a new peak during the fall raises the hold again and restarts its 1.5 s",
     20.0f, -60.0f, -6.0f,
     {{1.0, -60.0f, -26.0f, -6.0f, true},
      {1.1, -20.0f, -20.0f, -6.0f, true},
      {1.3, -3.0f, -3.0f, -3.0f, true},
      {2.2, -60.0f, -21.0f, -3.0f, true},
      {2.9, -60.0f, -35.0f, -35.0f, true}}},
    {"moves up to 0.01 dB are no change, larger ones are",
     30.0f, 0.0f, 3.0f,
     {{0.02, 3.0f, 3.0f, 3.0f, false},
      {0.04, 3.005f, 3.005f, 3.005f, false},
      {0.06, 3.03f, 3.03f, 3.03f, true},
      {0.0603, 0.0f, 3.021f, 3.03f, false}}},
    {"a level that is not a number, or infinite either way, counts as the floor",
     30.0f, 0.0f, 6.0f,
     {{0.1, kNaN, 3.0f, 6.0f, true},
      {0.15, kInf, 1.5f, 6.0f, true},
      {0.2, -kInf, 0.0f, 6.0f, true}}},
    {"a gap of 5 s between updates falls by 1 s worth, and the hold counts 1 s",
     20.0f, -60.0f, 0.0f,
     {{5.0, -60.0f, -20.0f, 0.0f, true},
      {10.0, -60.0f, -40.0f, -40.0f, true}}},
    {"a clock that goes back gives no step; the next one counts from the earlier time",
     30.0f, 0.0f, 9.0f,
     {{-2.0, 0.0f, 9.0f, 9.0f, false},
      {-1.9, 0.0f, 6.0f, 9.0f, true}}},
};

TEST(MeterBallistics, FollowsEachSequenceOfLevels) {
  for (const Sequence& s : kSequences) {
    MeterBallistics m{s.startDb, s.startDb, 0.0f, kStartNs};
    for (const Step& step : s.steps) {
      const bool changed = MeterBallistics::Update(m, step.inputDb, s.fallDbPerSecond, s.floorDb, At(step.atSeconds));
      EXPECT_NEAR(m.value, step.value, 1e-3f) << s.what << " at " << step.atSeconds << " s";
      EXPECT_NEAR(m.hold, step.hold, 1e-3f) << s.what << " at " << step.atSeconds << " s";
      EXPECT_EQ(changed, step.changed) << s.what << " at " << step.atSeconds << " s";
      EXPECT_EQ(m.lastNs, At(step.atSeconds)) << s.what;
      EXPECT_TRUE(std::isfinite(m.value) && std::isfinite(m.hold) && std::isfinite(m.holdTimer)) << s.what;
    }
  }
}

TEST(MeterBallistics, WithoutATimeReadsTheSteadyClock) {
  MeterBallistics m{6.0f, 6.0f, 0.0f, halvorsk::platform::SteadyClockNanoseconds()};
  const std::int64_t before = halvorsk::platform::SteadyClockNanoseconds();
  MeterBallistics::Update(m, 0.0f, 30.0f, 0.0f);
  EXPECT_GE(m.lastNs, before);
  EXPECT_LE(m.lastNs, halvorsk::platform::SteadyClockNanoseconds());
  EXPECT_LE(m.value, 6.0f);
  EXPECT_GT(m.value, 3.0f);  // far less than 0.1 s passed
}

}  // namespace
}  // namespace halvorsk::controls::limiter_panel
