// The module itself through the render tool: band-limited pink noise driven 12 dB over full
// scale into the Limiter with True Peak on and a -1 dB ceiling.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/pink_noise.h"
#include "tests/support/true_peak_meter.h"
#include "tests/tools/render_fixture.h"

namespace ulvaren::testing {
namespace {

constexpr int kRate = 48000;
constexpr double kBandEdgeHz = 20000.0;
// A Blackman-windowed sinc this long is more than 60 dB down one transition width past the edge.
constexpr int kLowpassTaps = 255;

std::vector<float> LowPassed(const std::vector<float>& x) {
  std::vector<double> taps(kLowpassTaps);
  const int half = kLowpassTaps / 2;
  const double fc = kBandEdgeHz / kRate;
  for (int i = 0; i < kLowpassTaps; ++i) {
    const int n = i - half;
    const double sinc = n == 0 ? 2.0 * fc : std::sin(2.0 * std::numbers::pi * fc * n) / (std::numbers::pi * n);
    const double w = 0.42 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kLowpassTaps - 1)) +
                     0.08 * std::cos(4.0 * std::numbers::pi * i / (kLowpassTaps - 1));
    taps[static_cast<std::size_t>(i)] = sinc * w;
  }
  std::vector<float> y(x.size());
  for (std::size_t t = 0; t < x.size(); ++t) {
    double sum = 0.0;
    for (int i = 0; i < kLowpassTaps; ++i) {
      const auto k = static_cast<std::ptrdiff_t>(t) - i + half;
      if (k >= 0 && k < static_cast<std::ptrdiff_t>(x.size())) sum += taps[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(k)];
    }
    y[t] = static_cast<float>(sum);
  }
  return y;
}

TEST_F(RenderTest, UlvarenLimiterHoldsTheCeilingOnPinkNoiseTwelveDecibelsOver) {
  if (kPluginBundle.empty()) GTEST_SKIP() << "Ulvaren.vst3 is not part of this build yet";
  constexpr std::size_t kFrames = 4 * kRate;
  const double drive = DbToGain(12.0);
  AudioData input{2, kRate, std::vector<float>(2 * kFrames), 0};
  for (int ch = 0; ch < 2; ++ch) {
    std::vector<float> noise = LowPassed(MakePinkNoise(kFrames, 100 + ch));
    double peak = 0.0;
    for (float v : noise) peak = std::max(peak, std::fabs(double(v)));
    for (std::size_t i = 0; i < kFrames; ++i) input.samples[2 * i + ch] = static_cast<float>(noise[i] / peak * drive);
  }
  WriteAudio(Path("pink.wav"), input);

  const ToolResult r = Render({"--plugin", kPluginBundle.string(), "--set", "Limiter Active=1", "--set",
                               "Limiter True Peak=1", "--set", "Limiter Ceiling=-1", Path("pink.wav").string(),
                               Path("out.wav").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The latency that True Peak brings is reported again after set-up, unchanged: no warning.
  EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("72"), std::string::npos) << r.out;
  const AudioData output = ReadAudio(Path("out.wav"));
  ASSERT_EQ(output.Frames(), static_cast<std::int64_t>(kFrames));

  const double ceiling = DbToGain(-1.0);
  std::vector<float> channel[2];
  for (std::size_t i = 0; i < kFrames; ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      const float v = output.samples[2 * i + ch];
      ASSERT_TRUE(std::isfinite(v)) << "frame " << i;
      ASSERT_LE(std::fabs(v), static_cast<float>(ceiling)) << "frame " << i;
      channel[ch].push_back(v);
    }
  }
  for (int ch = 0; ch < 2; ++ch) EXPECT_LE(ToDb(TruePeak(channel[ch])), -1.0 + 0.1) << "channel " << ch;
}

}  // namespace
}  // namespace ulvaren::testing
