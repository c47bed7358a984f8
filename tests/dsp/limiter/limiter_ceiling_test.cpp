// The Limiter's promise: after warm-up no output sample exceeds the ceiling, for hostile signals in
// every configuration, also while threshold and ceiling move; with true peak on, the band-limited
// output stays within 0.05 dB of the ceiling between the samples too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tests/dsp/limiter/limiter_test_support.h"
#include "tests/support/pink_noise.h"
#include "tests/support/true_peak_meter.h"

namespace {

using namespace limiter_test;

struct SignalCase {
  const char* name;
  std::function<Stereo(int frames)> make;
};

// Single samples at `peak`, alternating in sign, every `period` frames; the right channel's fall
// between the left's.
Stereo Spikes(int frames, double peak, int period) {
  Stereo s = Silence(frames);
  for (int i = period / 3, k = 0; i < frames; i += period, ++k) s.ch[0][i] = k % 2 ? -peak : peak;
  for (int i = period / 2; i < frames; i += period) s.ch[1][i] = 0.5 * peak;
  return s;
}

// Two adjacent samples at `peak`, of equal and of opposite signs in turn.
Stereo SpikePairs(int frames, double peak, int period) {
  Stereo s = Silence(frames);
  for (int i = period / 3, k = 0; i + 1 < frames; i += period, ++k) {
    s.ch[0][i] = peak;
    s.ch[0][i + 1] = k % 2 ? -peak : peak;
    s.ch[1][i] = -peak;
  }
  return s;
}

std::vector<double> Square(int frames, double peak, int period) {
  std::vector<double> x(frames);
  for (int i = 0; i < frames; ++i) x[i] = (i % period) < period / 2 ? peak : -peak;
  return x;
}

std::vector<double> DifferentiatedNoise(int frames, double peak, unsigned seed) {
  const std::vector<double> white = WhiteNoise(frames + 1, 1.0, seed);
  std::vector<double> x(frames);
  for (int i = 0; i < frames; ++i) x[i] = 0.5 * peak * (white[i + 1] - white[i]);
  return x;
}

// Abrupt bursts: `on` frames of a sine, then `off` frames of silence.
std::vector<double> Bursts(int frames, double hz, double peak, int on, int off) {
  std::vector<double> x = Sine(frames, hz, peak);
  for (int i = 0; i < frames; ++i)
    if (i % (on + off) >= on) x[i] = 0.0;
  return x;
}

const SignalCase kHostileSignals[] = {
    {"spikes at 0 dBFS", [](int n) { return Spikes(n, 1.0, 3001); }},
    {"spikes at +12 dBFS", [](int n) { return Spikes(n, DbToGain(12), 3001); }},
    {"adjacent spike pairs at +12 dBFS", [](int n) { return SpikePairs(n, DbToGain(12), 2003); }},
    {"square wave at +6 dB", [](int n) { return Spread(Square(n, DbToGain(6), 100)); }},
    {"white noise at +6 dB",
     [](int n) { return Stereo{{WhiteNoise(n, DbToGain(6), 1), WhiteNoise(n, DbToGain(6), 2)}}; }},
    {"white noise at +12 dB",
     [](int n) { return Stereo{{WhiteNoise(n, DbToGain(12), 3), WhiteNoise(n, DbToGain(12), 4)}}; }},
    {"differentiated noise at +12 dB",
     [](int n) { return Stereo{{DifferentiatedNoise(n, DbToGain(12), 5), DifferentiatedNoise(n, DbToGain(9), 6)}}; }},
    {"1 kHz bursts at +6 dB", [](int n) { return Spread(Bursts(n, 1000, DbToGain(6), 240, 960)); }},
    {"19 kHz bursts at +6 dB", [](int n) { return Spread(Bursts(n, 19000, DbToGain(6), 240, 960)); }},
    {"40 Hz at +12 dB", [](int n) { return Spread(Sine(n, 40, DbToGain(12))); }},
    {"sweep at +6 dB", [](int n) { return Spread(Sweep(n, 20, 20000, DbToGain(6))); }},
    {"fs/4 sine at 45 degrees, +3 dB",
     [](int n) { return Spread(Sine(n, kRate / 4, DbToGain(3), std::numbers::pi / 4), 1, 1.0); }},
};

constexpr float kThresholdsDb[] = {0.0f, -6.0f, -20.0f};
constexpr float kCeilingsDb[] = {-0.3f, -1.0f};

// The settings alternate every 200 ms between the case's own and a threshold 6 dB and a ceiling
// 1.5 dB lower; a glide settles to within 0.001 dB in under 150 ms.
constexpr int kSegmentFrames = 9600;
constexpr int kSettledFrames = 7680;
constexpr int kMovingFrames = 4 * kSegmentFrames;
constexpr float kLowerThresholdDb = 6.0f;
constexpr float kLowerCeilingDb = 1.5f;

// The ceiling may come out one rounding of single precision above the exact value.
constexpr double kRounding = 1.0 + 1e-6;

class SampleCeiling : public ::testing::TestWithParam<Configuration> {};

TEST_P(SampleCeiling, NoOutputSampleExceedsTheCeilingAfterWarmup) {
  const Configuration config = GetParam();
  for (const SignalCase& signal : kHostileSignals) {
    const Stereo in = signal.make(kMovingFrames);
    for (float thresholdDb : kThresholdsDb)
      for (float ceilingDb : kCeilingsDb) {
        auto limiter = MakeLimiter(Settings(config, thresholdDb, ceilingDb));
        const int warmup = config.lookahead || config.truePeak ? limiter->GetLookaheadLength() : 0;
        const Result r = Process(*limiter, in, [&](int first, LimiterProcessor& l) {
          const bool lower = (first / kSegmentFrames) % 2 == 1;
          l.SetSettings(Settings(config, std::max(-30.0f, thresholdDb - (lower ? kLowerThresholdDb : 0.0f)),
                                 ceilingDb - (lower ? kLowerCeilingDb : 0.0f)));
        });
        const double high = DbToGain(ceilingDb) * kRounding;
        const double low = DbToGain(ceilingDb - kLowerCeilingDb) * kRounding;
        int violations = 0;
        std::ostringstream first;
        for (int c = 0; c < 2; ++c)
          for (int i = warmup; i < in.Frames(); ++i) {
            const bool settledLow = (i / kSegmentFrames) % 2 == 1 && i % kSegmentFrames >= kSettledFrames;
            const double limit = settledLow ? low : high;
            if (std::fabs(r.out.ch[c][i]) > limit && violations++ == 0)
              first << "channel " << c << " frame " << i << ": " << r.out.ch[c][i] << " > " << limit;
          }
        EXPECT_EQ(violations, 0) << signal.name << ", threshold " << thresholdDb << " dB, ceiling " << ceilingDb
                                 << " dB; first " << first.str();
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, SampleCeiling, ::testing::ValuesIn(kConfigurations),
                         [](const auto& info) { return std::string(info.param.name); });

// Hann-windowed bursts: band-limited to the sine's frequency plus a few hundred hertz.
std::vector<double> SmoothBursts(int frames, double hz, double peak, int on, int off) {
  std::vector<double> x = Sine(frames, hz, peak);
  for (int i = 0; i < frames; ++i) {
    const int k = i % (on + off);
    x[i] *= k < on ? 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * k / on) : 0.0;
  }
  return x;
}

constexpr int kFadeInFrames = 240;  // 5 ms: the onsets stay inside the band too

const SignalCase kBandLimitedSignals[] = {
    {"997 Hz at +6 dB", [](int n) { return Spread(FadedIn(Sine(n, 997, DbToGain(6)), kFadeInFrames)); }},
    {"5 kHz at +12 dB", [](int n) { return Spread(FadedIn(Sine(n, 5000, DbToGain(12)), kFadeInFrames)); }},
    {"11025 Hz at +6 dB", [](int n) { return Spread(FadedIn(Sine(n, 11025, DbToGain(6)), kFadeInFrames)); }},
    {"17 kHz at +9 dB", [](int n) { return Spread(FadedIn(Sine(n, 17000, DbToGain(9)), kFadeInFrames)); }},
    {"19.5 kHz at +6 dB", [](int n) { return Spread(FadedIn(Sine(n, 19500, DbToGain(6)), kFadeInFrames)); }},
    {"20 kHz at +6 dB", [](int n) { return Spread(FadedIn(Sine(n, 20000, DbToGain(6)), kFadeInFrames)); }},
    {"fs/4 sine at 45 degrees, +3 dB",
     [](int n) { return Spread(FadedIn(Sine(n, kRate / 4, DbToGain(3), std::numbers::pi / 4), kFadeInFrames), 1, 1.0); }},
    {"band-limited noise at +6 dB",
     [](int n) { return Stereo{{BandLimitedNoise(n, DbToGain(6), 7), BandLimitedNoise(n, DbToGain(6), 8)}}; }},
    {"band-limited noise at +12 dB",
     [](int n) { return Stereo{{BandLimitedNoise(n, DbToGain(12), 9), BandLimitedNoise(n, DbToGain(12), 10)}}; }},
    {"smooth 19 kHz bursts at +6 dB", [](int n) { return Spread(SmoothBursts(n, 19000, DbToGain(6), 240, 720)); }},
    {"smooth 1 kHz bursts at +12 dB", [](int n) { return Spread(SmoothBursts(n, 1000, DbToGain(12), 480, 480)); }},
    {"sweep at +6 dB", [](int n) { return Spread(FadedIn(Sweep(n, 20, 20000, DbToGain(6)), kFadeInFrames)); }},
};

TEST(TruePeakCeiling, BandLimitedOutputStaysWithinFiveHundredthsOfADecibelOfTheCeiling) {
  constexpr int kFrames = 12000;
  constexpr double kAllowanceDb = 0.05;
  for (const SignalCase& signal : kBandLimitedSignals) {
    const Stereo in = signal.make(kFrames);
    for (float thresholdDb : kThresholdsDb)
      for (float ceilingDb : kCeilingsDb) {
        auto limiter = MakeLimiter(Settings(kTruePeak, thresholdDb, ceilingDb));
        const Result r = Process(*limiter, in);
        // The signal stops abruptly at its end; the meter's interpolator must not reach that far.
        const auto begin = static_cast<std::size_t>(limiter->GetLookaheadLength());
        const std::size_t end = kFrames - 2 * ulvaren::testing::TruePeakMeter::kHalfLength;
        double peak = 0.0;
        for (int c = 0; c < 2; ++c) peak = std::max(peak, ulvaren::testing::TruePeak(ToFloat(r.out.ch[c]), begin, end));
        EXPECT_LE(ulvaren::testing::ToDb(peak), ceilingDb + kAllowanceDb)
            << signal.name << ", threshold " << thresholdDb << " dB, ceiling " << ceilingDb << " dB";
      }
  }
}

// Pink noise band-limited to 20 kHz, peaking 12 dB over full scale, into a -1 dB ceiling at
// threshold 0 dB, one second at each rate. The overshoot measured by the independent meter is
// 0.019, 0.012 and 0.0002 dB for this signal at 44.1, 48 and 96 kHz (at most 0.023, 0.012 and
// 0.003 dB over four seconds and three seeds); each allowance is two to five times that. 44.1 kHz
// needs the widest: its band reaches 0.907 of the Nyquist frequency, beyond the interpolators'
// pass band, which ends at 0.875.
TEST(TruePeakCeiling, BandLimitedPinkNoiseStaysWithinTheMeasuredAllowanceAtEachRate) {
  struct Case {
    double rate;
    double allowanceDb;
  };
  constexpr Case kCases[] = {{44100.0, 0.05}, {48000.0, 0.03}, {96000.0, 0.01}};
  constexpr double kBandEdgeHz = 20000.0;
  constexpr float kCeilingDb = -1.0f;
  for (const Case& c : kCases) {
    const int frames = static_cast<int>(c.rate);
    Stereo in;
    for (int ch = 0; ch < 2; ++ch) {
      const std::vector<float> noise =
          ulvaren::testing::MakeBandLimitedPinkNoise(frames, 200 + ch, c.rate, kBandEdgeHz, DbToGain(12.0));
      in.ch[ch].assign(noise.begin(), noise.end());
    }
    auto limiter = MakeLimiter(Settings(kTruePeak, 0.0f, kCeilingDb), c.rate);
    const Result r = Process(*limiter, in);
    const auto begin = static_cast<std::size_t>(limiter->GetLookaheadLength());
    const std::size_t end = frames - 2 * ulvaren::testing::TruePeakMeter::kHalfLength;
    double peak = 0.0;
    for (int ch = 0; ch < 2; ++ch) peak = std::max(peak, ulvaren::testing::TruePeak(ToFloat(r.out.ch[ch]), begin, end));
    EXPECT_LE(ulvaren::testing::ToDb(peak), kCeilingDb + c.allowanceDb) << "rate " << c.rate;
  }
}

}  // namespace
