#include "src/plugin/audio/signal_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "src/plugin/audio/channel_copy.h"
#include "src/plugin/audio/settings_builders.h"
#include "tests/plugin/plugin_test_support.h"

namespace ulvaren::plugin {
namespace {

using Channels = std::vector<std::vector<double>>;

std::int64_t gNowNs = 0;
std::int64_t FakeClock() { return gNowNs; }
constexpr std::int64_t kMs = 1'000'000;

Channels Constant(int channels, int frames, double level) {
  return Channels(static_cast<std::size_t>(channels), std::vector<double>(static_cast<std::size_t>(frames), level));
}

Channels Impulse(int channels, int frames, int at) {
  Channels x = Constant(channels, frames, 0.0);
  for (auto& ch : x) ch[static_cast<std::size_t>(at)] = 0.5;
  return x;
}

int FirstNonZero(const std::vector<double>& x) {
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] != 0.0) return static_cast<int>(i);
  return -1;
}

// One instance's chain with a hand-driven clock, fed as the plug-in feeds it: inputs copied to
// the outputs first, then processed in place.
class ChainTest : public ::testing::Test {
 protected:
  ChainTest() {
    gNowNs = 1000 * kMs;
    values = ReadParameterValues(test::ParameterList());
  }

  // A new chain, set up for the rate with the current values.
  int Start(double rate) {
    chain = std::make_unique<SignalChain>(FakeClock);
    return chain->Prepare(rate, values);
  }

  // Everything off but the section named (Bypass stays off).
  void OnlySection(int activeIndex) {
    values[kSmootherActive] = values[kWidthActive] = values[kLimiterActive] = 0.0;
    if (activeIndex >= 0) values[activeIndex] = 1.0;
  }

  // Blocks of blockSize frames; the clock moves by stepNs before every block.
  Channels Run(const Channels& in, int nOut, int blockSize = 256, std::int64_t stepNs = 5 * kMs) {
    const int frames = static_cast<int>(in[0].size());
    Channels out(static_cast<std::size_t>(nOut), std::vector<double>(static_cast<std::size_t>(frames)));
    const int nIn = static_cast<int>(in.size());
    for (int offset = 0; offset < frames; offset += blockSize) {
      const int n = std::min(blockSize, frames - offset);
      std::vector<std::vector<double>> block(in.size());
      double* inputs[2] = {};
      double* outputs[2] = {};
      for (std::size_t c = 0; c < in.size(); ++c) {
        block[c].assign(in[c].begin() + offset, in[c].begin() + offset + n);
        inputs[c] = block[c].data();
      }
      for (int c = 0; c < nOut; ++c) outputs[c] = out[static_cast<std::size_t>(c)].data() + offset;
      CopyInputsToOutputs(inputs, nIn, outputs, nOut, n);
      gNowNs += stepNs;
      context.values = &values;
      context.nIn = nIn;
      context.nOut = nOut;
      chain->Process(nOut > 0 ? outputs : nullptr, n, context);
    }
    return out;
  }

  std::unique_ptr<SignalChain> chain;
  ParameterValues values;
  BlockContext context;
};

TEST_F(ChainTest, ImpulseArrivesExactlyTheLookaheadLengthLate) {
  struct Case {
    double rate;
    double lookahead, truePeak, limiterActive, bypass;
    int delay;
  };
  constexpr Case kCases[] = {
      {48000, 0, 0, 1, 0, 0},  {48000, 1, 0, 1, 0, 72}, {48000, 0, 1, 1, 0, 72}, {44100, 1, 0, 1, 0, 66},
      {44100, 0, 1, 1, 0, 66}, {48000, 1, 0, 0, 0, 72},  // the Limiter off keeps its delay
      {48000, 0, 1, 1, 1, 72},                            // so does the Bypass parameter
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, lookahead " << c.lookahead << ", true peak " << c.truePeak
                                    << ", active " << c.limiterActive << ", bypass " << c.bypass);
    values[kLimiterLookahead] = c.lookahead;
    values[kLimiterTruePeak] = c.truePeak;
    values[kLimiterActive] = c.limiterActive;
    values[kBypass] = c.bypass;
    EXPECT_EQ(LatencyFor(values, Start(c.rate)), c.delay);
    const Channels y = Run(Impulse(2, 4096, 1000), 2, 512);
    for (const auto& ch : y) EXPECT_EQ(FirstNonZero(ch), 1000 + c.delay);
  }
}

TEST_F(ChainTest, BypassParameterGivesTheInputDelayedByTheLatency) {
  values[kLimiterLookahead] = 1.0;
  values[kWidth] = 80.0;
  values[kSmootherDepth] = 100.0;
  Start(48000.0);
  values[kBypass] = 1.0;
  Channels in = Constant(2, 6000, 0.0);
  for (int i = 0; i < 6000; ++i) {
    in[0][i] = 0.5 * std::sin(i * 0.05);
    in[1][i] = 0.25 * std::cos(i * 0.031);
  }
  const Channels y = Run(in, 2);
  // Past the three 960-frame fades, only the 72-sample delay remains (in single precision).
  for (int c = 0; c < 2; ++c) {
    for (int i = 2000; i < 6000; ++i) ASSERT_EQ(y[c][i], static_cast<float>(in[c][i - 72])) << c << " " << i;
  }
}

TEST_F(ChainTest, SwitchingWidthOffReturnsLinearlyToDry) {
  struct Case {
    double rate;
    int fadeFrames;
  };
  constexpr Case kCases[] = {{48000.0, 960}, {44100.0, 882}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rate);
    OnlySection(kWidthActive);
    values[kWidth] = -100.0;
    Start(c.rate);
    Channels in = Constant(2, 1024, 1.0);
    std::fill(in[1].begin(), in[1].end(), 0.0);
    const Channels mono = Run(in, 2);
    EXPECT_NEAR(mono[0][1000], 0.5, 1e-7);
    EXPECT_NEAR(mono[1][1000], 0.5, 1e-7);

    values[kWidthActive] = 0.0;
    for (auto& ch : in) ch.resize(2048, ch[0]);
    const Channels y = Run(in, 2);
    for (int i = 0; i < c.fadeFrames; ++i) {
      const double share = 1.0 - (i + 1.0) / c.fadeFrames;  // of the processed signal
      ASSERT_NEAR(y[0][i], 1.0 - 0.5 * share, 1e-6) << i;
      ASSERT_NEAR(y[1][i], 0.5 * share, 1e-6) << i;
    }
    EXPECT_LT(y[0][c.fadeFrames - 2], 1.0 - 1e-4);
    for (int i = c.fadeFrames - 1; i < 2048; ++i) {
      ASSERT_EQ(y[0][i], 1.0) << i;
      ASSERT_EQ(y[1][i], 0.0) << i;
    }
  }
}

TEST_F(ChainTest, ChannelLayouts) {
  Start(48000.0);
  Channels in = Constant(1, 4096, 0.0);
  for (int i = 0; i < 4096; ++i) in[0][i] = 0.3 * std::sin(i * 0.07) + 0.1 * std::sin(i * 0.9);

  // Mono in, stereo out: two equal outputs, the Width section told the input is mono.
  const Channels stereo = Run(in, 2);
  EXPECT_EQ(stereo[0], stereo[1]);
  EXPECT_NE(FirstNonZero(stereo[0]), -1);
  EXPECT_EQ(chain->GetWidthDecidedMode(), kWidthModeMono);
  EXPECT_EQ(chain->GetLastInputChannels(), 1);
  EXPECT_EQ(chain->GetLastOutputChannels(), 2);

  // Mono to mono: the Width section never runs; its mode still follows the parameter.
  values[kWidthMode] = kWidthModeStereo;
  Start(48000.0);
  const Channels mono = Run(in, 1);
  EXPECT_NE(FirstNonZero(mono[0]), -1);
  EXPECT_EQ(chain->GetWidthDecidedMode(), kWidthModeStereo);

  // No output at all: nothing is processed and the block's meters are 0.
  context.editorOpen = true;
  Run(Constant(2, 512, 4.0), 0);
  EXPECT_EQ(chain->Meters().TakeHostReduction(), 0.0f);
  EXPECT_EQ(chain->Meters().TakeMeterOutputPeak(), 0.0f);
  EXPECT_EQ(chain->GetLastOutputChannels(), 0);
}

// Lookahead on, a steady level: a reset shows as silence while the delay line refills, then a
// 2.5 ms (120-frame) fade-in.
TEST_F(ChainTest, PausesLongerThan200msResetOutsideOfflineRendering) {
  struct Case {
    const char* what;
    std::int64_t pauseNs;
    bool offline, request, zeroFrameBlockInBetween;
    bool reset;
  };
  constexpr Case kCases[] = {
      {"150 ms", 150 * kMs, false, false, false, false},
      {"250 ms", 250 * kMs, false, false, false, true},
      {"250 ms offline", 250 * kMs, true, false, false, false},
      {"a request", 1 * kMs, false, true, false, true},
      {"250 ms across a block of no frames", 250 * kMs, false, false, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    values[kLimiterLookahead] = 1.0;
    Start(48000.0);
    context.renderingOffline = c.offline;
    const double steady = Run(Constant(2, 4096, 0.25), 2)[0].back();  // 0.25 at the -0.3 dB drive
    ASSERT_NEAR(steady, 0.25 * std::pow(10.0, -0.3 / 20.0), 1e-6);
    if (c.request) chain->RequestReset();
    if (c.zeroFrameBlockInBetween) {
      gNowNs += c.pauseNs / 2;
      double* none[2] = {};
      chain->Process(none, 0, context);
      gNowNs += c.pauseNs / 2 - 5 * kMs;
    } else {
      gNowNs += c.pauseNs - 5 * kMs;  // Run adds the last 5 ms
    }
    const Channels y = Run(Constant(2, 1024, 0.25), 2);
    if (!c.reset) {
      for (double v : y[0]) ASSERT_EQ(v, steady);
      continue;
    }
    for (int i = 0; i < 72; ++i) ASSERT_EQ(y[0][i], 0.0) << i;
    for (int i = 73; i < 72 + 120; ++i) ASSERT_GT(y[0][i], y[0][i - 1]) << i;
    for (int i = 72 + 121; i < 1024; ++i) ASSERT_EQ(y[0][i], steady) << i;
  }
}

TEST_F(ChainTest, FirstBlockAfterPreparingANewRateIsNeverAGap) {
  values[kLimiterLookahead] = 1.0;
  Start(48000.0);
  const double steady = Run(Constant(2, 1024, 0.25), 2)[0].back();
  gNowNs += 900 * kMs;
  chain->Prepare(44100.0, values);  // a new rate: the old block time is forgotten
  Channels y = Run(Constant(2, 512, 0.25), 2);
  EXPECT_EQ(FirstNonZero(y[0]), 66);  // only the new delay line filling, no mute-and-fade
  EXPECT_EQ(y[0][66], steady);

  gNowNs += 900 * kMs;
  chain->Prepare(44100.0, values);  // the same rate: the pause counts
  y = Run(Constant(2, 512, 0.25), 2);
  EXPECT_EQ(y[0][0], 0.0);
  EXPECT_LT(y[0][70], 0.25);
}

TEST_F(ChainTest, DeltaListeningPlaysWhatTheSmootherRemoves) {
  OnlySection(kSmootherActive);
  values[kSmootherDepth] = 100.0;
  values[kSmootherAttack] = 0.5;
  for (int n = 0; n < 6; ++n) values[NodeThresholdParam(n)] = 0.0;
  Channels in = Constant(2, 9600, 0.0);
  for (int i = 0; i < 9600; ++i) {
    const double tone = 0.5 * std::sin(2.0 * 3.14159265358979 * 1000.0 * i / 48000.0);
    const double noise = 0.05 * std::sin(i * 1.7) * std::sin(i * 0.37);
    in[0][i] = tone + noise;
    in[1][i] = tone - noise;
  }
  Start(48000.0);
  const Channels heard = Run(in, 2);
  Start(48000.0);
  context.deltaView = true;
  const Channels delta = Run(in, 2);

  // Once the DELTA fade is done, heard + delta is the dry signal (each rounded to single precision
  // by the Limiter's delay line); the Smoother is cutting.
  double removed = 0.0;
  for (int c = 0; c < 2; ++c) {
    for (int i = 960; i < 9600; ++i) {
      ASSERT_NEAR(heard[c][i] + delta[c][i], in[c][i], 1e-7) << c << " " << i;
      removed = std::max(removed, std::fabs(delta[c][i]));
    }
  }
  EXPECT_GT(removed, 1e-3);

  // The Smoother switched off ends DELTA listening with it: after its fade, the dry signal.
  values[kSmootherActive] = 0.0;
  const Channels after = Run(in, 2);
  for (int i = 960; i < 9600; ++i) ASSERT_EQ(after[0][i], static_cast<float>(in[0][i])) << i;
}

TEST_F(ChainTest, MetersFollowTheLimiter) {
  OnlySection(kLimiterActive);
  values[kLimiterThreshold] = -12.0;
  Start(48000.0);
  Channels in = Constant(2, 4800, 0.0);
  for (int i = 0; i < 4800; ++i) in[0][i] = in[1][i] = 0.5 * std::sin(i * 0.05);

  context.editorOpen = false;
  Run(in, 2);
  const float hostPeak = chain->Meters().TakeHostReduction();
  EXPECT_GT(hostPeak, 3.0f);
  EXPECT_EQ(chain->Meters().TakeMeterReduction(), 0.0f);  // editor closed: its meters are not fed
  // A second query with no block in between: the latest block's reduction.
  EXPECT_EQ(chain->Meters().TakeHostReduction(), chain->Meters().BlockReduction());
  EXPECT_LE(chain->Meters().BlockReduction(), hostPeak);

  context.editorOpen = true;
  Run(in, 2);
  EXPECT_GT(chain->Meters().TakeMeterReduction(), 3.0f);
  const float outputPeak = chain->Meters().TakeMeterOutputPeak();
  EXPECT_GT(outputPeak, 0.9f);
  EXPECT_LE(outputPeak, 0.966f);  // the -0.3 dB ceiling
  EXPECT_EQ(chain->Meters().TakeMeterOutputPeak(), 0.0f);

  // Switched off, the meters show the delayed signal's peak and no reduction.
  values[kLimiterActive] = 0.0;
  Run(in, 2);
  Run(in, 2);
  chain->Meters().TakeMeterReduction();
  chain->Meters().TakeMeterOutputPeak();
  Run(in, 2, 4800);
  EXPECT_EQ(chain->Meters().TakeMeterReduction(), 0.0f);
  EXPECT_NEAR(chain->Meters().TakeMeterOutputPeak(), 0.5f, 1e-3);
}

TEST_F(ChainTest, AnalyserIsFreshOnlyWhileTheSmootherRuns) {
  Start(48000.0);
  context.editorOpen = true;
  Channels in = Constant(2, 2048, 0.0);
  for (int i = 0; i < 2048; ++i) in[0][i] = in[1][i] = 0.3 * std::sin(i * 0.1);
  Run(in, 2);
  EXPECT_TRUE(chain->Analyzer().Read().valid);
  values[kSmootherActive] = 0.0;
  in[0].resize(512);
  in[1].resize(512);
  Run(in, 2);  // fading out: still running
  EXPECT_TRUE(chain->Analyzer().Read().valid);
  Run(in, 2);
  Run(in, 2);  // stopped at the start of this block
  EXPECT_FALSE(chain->Analyzer().Read().valid);
}

}  // namespace
}  // namespace ulvaren::plugin
