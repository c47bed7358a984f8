// Resets of the audio path through the instance, on a clock the test moves: pauses between
// blocks, offline rendering, and the end of a host bypass.
#include <cmath>

#include "tests/plugin/local_ulvaren.h"

namespace ulvaren_local {
namespace {

constexpr int kLookaheadIdx = 43;
constexpr int kLatency = 72;
constexpr int kFadeIn = 120;  // 2.5 ms at 48 kHz

class UlvarenReset : public LocalUlvaren {
 protected:
  void SetUp() override {
    Make();
    SetPlain(kLookaheadIdx, 1.0);
    Start();
    steady = Run(Constant(2, 4096, 0.25))[0].back();
    ASSERT_GT(steady, 0.2);
  }

  // True when the block shows the reset: silence while the delay line refills, then a fade-in.
  ::testing::AssertionResult ShowsReset(const std::vector<double>& y) {
    for (int i = 0; i < kLatency; ++i)
      if (y[i] != 0.0) return ::testing::AssertionFailure() << "sound at " << i;
    for (int i = kLatency + 1; i < kLatency + kFadeIn; ++i)
      if (!(y[i] > y[i - 1])) return ::testing::AssertionFailure() << "no fade at " << i;
    for (std::size_t i = kLatency + kFadeIn + 1; i < y.size(); ++i)
      if (y[i] != steady) return ::testing::AssertionFailure() << "not steady at " << i;
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Steady(const std::vector<double>& y) {
    for (std::size_t i = 0; i < y.size(); ++i)
      if (y[i] != steady) return ::testing::AssertionFailure() << "changed at " << i << ": " << y[i];
    return ::testing::AssertionSuccess();
  }

  double steady = 0.0;
};

TEST_F(UlvarenReset, PausesResetOnlyPast200msAndNotOffline) {
  struct Case {
    const char* what;
    std::int64_t pauseMs;
    int32 mode;
    bool reset;
  };
  constexpr Case kCases[] = {{"150 ms", 150, kRealtime, false},
                             {"250 ms", 250, kRealtime, true},
                             {"250 ms offline", 250, kOffline, false},
                             {"after that, 150 ms again", 150, kRealtime, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    gNowNs += c.pauseMs * kMs;
    const auto y = Run(Constant(2, 1024, 0.25), 2, 0, c.mode);
    EXPECT_TRUE(c.reset ? ShowsReset(y[0]) : Steady(y[0]));
    EXPECT_TRUE(c.reset ? ShowsReset(y[1]) : Steady(y[1]));
    Run(Constant(2, 1024, 0.25));
  }
}

TEST_F(UlvarenReset, EndOfAHostBypassResetsOnceWhateverTheIdleTicks) {
  constexpr ParamID kHostBypass = 45;
  ParameterChanges on, off;
  on.Add(kHostBypass, 0, 1.0);
  off.Add(kHostBypass, 0, 0.0);
  // While bypassed the framework passes the input through, delayed by the latency.
  auto y = Run(Constant(2, 1024, 0.25), 2, 5 * kMs, kRealtime, &on);
  EXPECT_EQ(y[0][1000], 0.25);
  Tick();
  Run(Constant(2, 512, 0.25));
  Tick();  // an idle tick just before the bypass ends
  y = Run(Constant(2, 1024, 0.25), 2, 5 * kMs, kRealtime, &off);
  EXPECT_TRUE(ShowsReset(y[0]));
  Tick();
  EXPECT_TRUE(Steady(Run(Constant(2, 1024, 0.25))[0]));  // no second reset
}

TEST_F(UlvarenReset, BlocksOfNoFramesAreNoBlocks) {
  gNowNs += 150 * kMs;
  // A parameter flush: process with no audio.
  ParameterChanges nothing;
  EXPECT_EQ(FlushParameters(Processor(), nothing, kSample64), kResultOk);
  gNowNs += 150 * kMs;  // 300 ms since the last real block
  EXPECT_TRUE(ShowsReset(Run(Constant(2, 1024, 0.25), 2, 0)[0]));
}

}  // namespace
}  // namespace ulvaren_local
