// Audio through the bundle: latency and the delay it stands for, channel layouts, bypass, the
// floating-point state of the host's thread, and the latency report while processing.
#include <cmath>
#include <vector>
#include <xmmintrin.h>

#include "tests/plugin/ulvaren_host_fixture.h"

namespace ulvaren_host {
namespace {

// Parameter IDs as the controller numbers them; the tests set them normalized, so 1.0 switches a
// section on and 0.0 off.
constexpr ParamID kLimiterActive = 39, kTruePeak = 42, kLookahead = 43, kBypassParam = 0;

class UlvarenProcessing : public UlvarenInstance {
 protected:
  // The run loop is offered to the context before the base SetUp runs, so later loop.Advance calls
  // in these tests drive the instance's ticks.
  void SetUp() override {
    context.OfferRunLoop(&loop);
    UlvarenInstance::SetUp();
  }
};

TEST_F(UlvarenProcessing, ImpulseArrivesExactlyTheReportedLatencyLate) {
  struct Case {
    const char* what;
    double rate;
    double lookahead, truePeak, limiterActive, bypassParam, hostBypass;
    uint32 latency;
  };
  constexpr Case kCases[] = {
      {"defaults", 48000, 0, 0, 1, 0, 0, 0},
      {"lookahead", 48000, 1, 0, 1, 0, 0, 72},
      {"true peak", 48000, 0, 1, 1, 0, 0, 72},
      {"lookahead at 44.1 kHz", 44100, 1, 0, 1, 0, 0, 66},
      {"limiter off keeps the delay", 48000, 1, 0, 0, 0, 0, 72},
      {"Bypass parameter", 48000, 0, 1, 1, 1, 0, 72},
      {"host bypass", 48000, 1, 0, 1, 0, 1, 72},
  };
  // A fresh instance per case keeps one case's parameters from leaking into the next. 72 frames at
  // 48 kHz is 1.5 ms; at 44.1 kHz that is 66.15 frames, reported as 66.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto fresh = MakeInstance();
    IEditController* ctl = fresh->Controller();
    EXPECT_EQ(fresh->Processor()->getLatencySamples(), 0u);  // until processing is set up
    ctl->setParamNormalized(kLookahead, c.lookahead);
    ctl->setParamNormalized(kTruePeak, c.truePeak);
    ctl->setParamNormalized(kLimiterActive, c.limiterActive);
    ctl->setParamNormalized(kBypassParam, c.bypassParam);
    ctl->setParamNormalized(kHostBypass, c.hostBypass);
    // Latency is only reported once processing is set up, so it is read after Start and checked
    // against the delay the impulse at frame 4000 actually shows.
    ASSERT_EQ(fresh->Start({kRealtime, kSample64, 512, c.rate}), kResultOk);
    EXPECT_EQ(fresh->Processor()->getLatencySamples(), c.latency);
    Planar<double> out;
    ASSERT_EQ(Render<double>(fresh->Processor(), Impulse<double>(2, 8192, 4000), 2, out, {.blockSize = 512}).firstError,
              kResultOk);
    // The Limiter switched off, the Bypass parameter and host bypass all keep the delay, so the
    // reported latency does not change with those switches.
    for (const auto& ch : out) EXPECT_EQ(FirstNonZero(ch), 4000 + static_cast<int>(c.latency));
  }
}

TEST_F(UlvarenProcessing, SwitchingWidthOffFadesLinearlyToDry) {
  constexpr ParamID kSmootherActive = 1, kWidthActive = 36, kWidth = 37;
  struct Case {
    double rate;
    int fadeFrames;
  };
  constexpr Case kCases[] = {{48000.0, 960}, {44100.0, 882}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rate);
    auto fresh = MakeInstance();
    IEditController* ctl = fresh->Controller();
    // With the Smoother and Limiter off, Width alone shapes the signal and no lookahead delay
    // shifts the frames being compared.
    ctl->setParamNormalized(kSmootherActive, 0.0);
    ctl->setParamNormalized(kLimiterActive, 0.0);
    // Width at -100 folds the pair to mono: left 1 and right 0 both become their mid, 0.5.
    ctl->setParamNormalized(kWidth, ctl->plainParamToNormalized(kWidth, -100.0));
    ASSERT_EQ(fresh->Start({kRealtime, kSample64, 256, c.rate}), kResultOk);
    Planar<double> in = {std::vector<double>(1024, 1.0), std::vector<double>(1024, 0.0)};
    Planar<double> out;
    ASSERT_EQ(Render<double>(fresh->Processor(), in, 2, out).firstError, kResultOk);
    EXPECT_NEAR(out[0][1000], 0.5, 1e-6);  // mono: both sides carry the mid
    EXPECT_NEAR(out[1][1000], 0.5, 1e-6);

    ParameterChanges off;
    // The change lands at offset 0 of the first block, so the fade starts on frame 0: 960 frames
    // at 48 kHz, 882 at 44.1 kHz.
    off.Add(kWidthActive, 0, 0.0);
    in = {std::vector<double>(2048, 1.0), std::vector<double>(2048, 0.0)};
    ASSERT_EQ(Render<double>(fresh->Processor(), in, 2, out, {.firstBlockChanges = &off}).firstError, kResultOk);
    // Frame i mixes dry with the processed share 1 - (i+1)/fadeFrames; at 48 kHz, frame 479 has
    // share 0.5, giving left 0.75 and right 0.25.
    for (int i = 0; i < c.fadeFrames; ++i) {
      const double processed = 1.0 - (i + 1.0) / c.fadeFrames;  // share still processed after frame i
      ASSERT_NEAR(out[0][i], 1.0 - 0.5 * processed, 1e-6) << i;
      ASSERT_NEAR(out[1][i], 0.5 * processed, 1e-6) << i;
    }
    // Still short of 1 two frames before the end, so the fade is not shorter than counted.
    EXPECT_LT(out[0][c.fadeFrames - 2], 1.0 - 1e-4);
    for (int i = c.fadeFrames - 1; i < 2048; ++i) ASSERT_EQ(out[0][i], 1.0) << i;
  }
}

TEST_F(UlvarenProcessing, MonoInStereoOutGivesTwoEqualOutputs) {
  ASSERT_EQ(instance->Start(DefaultSetup(kSample32), SpeakerArr::kMono, SpeakerArr::kStereo), kResultOk);
  Planar<float> in(1, std::vector<float>(9600));
  for (std::size_t i = 0; i < in[0].size(); ++i) in[0][i] = 0.4f * std::sin(0.031f * i) + 0.1f * std::sin(1.3f * i);
  Planar<float> out;
  ASSERT_EQ(Render<float>(processor, in, 2, out).firstError, kResultOk);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_NE(FirstNonZero(out[0]), -1);
}

TEST_F(UlvarenProcessing, ProcessLeavesTheThreadsFloatingPointControlAsItFoundIt) {
  ASSERT_EQ(instance->Start(DefaultSetup(kSample32)), kResultOk);
  const unsigned saved = _mm_getcsr();
  // No flush-to-zero, no denormals-are-zero, round toward zero: what a host might run with.
  const unsigned host = (saved & ~0x8040u & ~0x6000u) | 0x6000u;
  _mm_setcsr(host);
  Planar<float> out;
  const auto result = Render<float>(processor, Impulse<float>(2, 2048, 100), 2, out);
  const unsigned after = _mm_getcsr();
  _mm_setcsr(saved);
  ASSERT_EQ(result.firstError, kResultOk);
  EXPECT_EQ(after & ~0x3Fu, host & ~0x3Fu);  // the exception flags (bits 0-5) may be raised
}

TEST_F(UlvarenProcessing, LatencySwitchedOnWhileProcessingReachesTheHostWithinOneTick) {
  ASSERT_EQ(instance->Start({kRealtime, kSample32, 256, 48000.0}), kResultOk);
  EXPECT_EQ(processor->getLatencySamples(), 0u);
  // Cleared after Start, so only restart requests caused by the lookahead change are counted.
  handler.Clear();
  ParameterChanges changes;
  // Lookahead switched on at offset 0 of the first rendered block, while processing runs.
  changes.Add(kLookahead, 0, 1.0);
  Planar<float> out;
  ASSERT_EQ(Render<float>(processor, Impulse<float>(2, 512, 10), 2, out, {.firstBlockChanges = &changes}).firstError,
            kResultOk);
  loop.Advance(20);
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 1);
  EXPECT_EQ(processor->getLatencySamples(), 72u);
  // Ticks after that say nothing new.
  loop.Advance(200);
  // A second report would make the host re-query an unchanged latency.
  EXPECT_EQ(handler.RestartCount(kLatencyChanged), 1);
}

}  // namespace
}  // namespace ulvaren_host
