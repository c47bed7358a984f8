// Hostile input through the whole chain: a second of damaged samples (beyond 1e15, about +300
// dBFS, or not numbers) must leave nothing behind. Read as silence where each section takes its
// input, they cannot reach the Width section's filters, whose decaying state would otherwise pass
// through every magnitude below the Limiter's own guard and hold it in hundreds of dB of reduction.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "src/plugin/audio/channel_copy.h"
#include "src/plugin/audio/settings_builders.h"
#include "src/plugin/audio/signal_chain.h"
#include "tests/plugin/plugin_test_support.h"
#include "tests/support/pink_noise.h"

namespace ulvaren::plugin {
namespace {

using Channels = std::vector<std::vector<double>>;

constexpr double kRate = 48000.0;
constexpr int kSecond = 48000;
constexpr int kBlock = 256;

std::int64_t gNowNs = 0;
std::int64_t FakeClock() { return gNowNs; }

// The chain as the plug-in runs it: the inputs copied to the outputs, then processed in place.
Channels RunChain(SignalChain& chain, const ParameterValues& values, const Channels& in) {
  Channels out = in;
  const int frames = static_cast<int>(in[0].size());
  BlockContext context;
  context.values = &values;
  context.nIn = context.nOut = 2;
  for (int offset = 0; offset < frames; offset += kBlock) {
    double* outputs[2] = {out[0].data() + offset, out[1].data() + offset};
    gNowNs += 5'000'000;
    chain.Process(outputs, std::min(kBlock, frames - offset), context);
  }
  return out;
}

double RmsDb(const Channels& x, int from, int to) {
  double sum = 0.0;
  for (const auto& ch : x)
    for (int i = from; i < to; ++i) sum += ch[static_cast<std::size_t>(i)] * ch[static_cast<std::size_t>(i)];
  return 10.0 * std::log10(sum / (2.0 * (to - from)));
}

TEST(HostileInput, ASecondOfDamagedSamplesLeavesNothingBehind) {
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double magnitude;
    bool randomSigns;  // independent signs on the two channels: a huge side signal too
  };
  const Case kCases[] = {
      {"random +-1e30", 1e30, true},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
      {"+inf", kInf, false},
      {"random +-inf", kInf, true},
  };
  struct Setup {
    const char* name;
    bool smoother, limiter;
  };
  const Setup kSetups[] = {{"every section on", true, true}, {"Width alone", false, false}};

  // Two seconds of clean pink noise at about -20 dBFS, the same for both instances.
  Channels clean(2);
  for (std::uint32_t c = 0; c < 2; ++c) {
    for (float v : ulvaren::testing::MakePinkNoise(2 * kSecond, 7 + c, 0.3)) clean[c].push_back(v);
  }
  for (const Setup& s : kSetups) {
    ParameterValues values = ReadParameterValues(test::ParameterList());
    values[kWidth] = 50.0;
    values[kSmootherActive] = s.smoother ? 1.0 : 0.0;
    values[kLimiterActive] = s.limiter ? 1.0 : 0.0;
    SignalChain fresh(FakeClock);
    fresh.Prepare(kRate, values);
    // From 1 s after the clean input starts.
    const double expectedDb = RmsDb(RunChain(fresh, values, clean), kSecond, 2 * kSecond);

    for (const Case& c : kCases) {
      SCOPED_TRACE(::testing::Message() << s.name << ", " << c.name);
      std::mt19937 signs(3);
      Channels in(2);
      for (auto& ch : in) {
        for (int i = 0; i < kSecond; ++i) ch.push_back(c.randomSigns && (signs() & 1) ? -c.magnitude : c.magnitude);
      }
      for (int ch = 0; ch < 2; ++ch) in[ch].insert(in[ch].end(), clean[ch].begin(), clean[ch].end());
      SignalChain chain(FakeClock);
      chain.Prepare(kRate, values);
      const Channels out = RunChain(chain, values, in);
      for (const auto& ch : out)
        for (double v : ch) ASSERT_TRUE(std::isfinite(v));
      EXPECT_NEAR(RmsDb(out, 2 * kSecond, 3 * kSecond), expectedDb, 1.0);
    }
  }
}

}  // namespace
}  // namespace ulvaren::plugin
