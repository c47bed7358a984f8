// The module itself through the render tool: band-limited pink noise driven 12 dB over full
// scale into the Limiter with True Peak on and a -1 dB ceiling.
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/pink_noise.h"
#include "tests/support/true_peak_meter.h"
#include "tests/tools/render_fixture.h"

namespace ulvaren::testing {
namespace {

constexpr int kRate = 48000;
constexpr double kBandEdgeHz = 20000.0;

TEST_F(RenderTest, UlvarenLimiterHoldsTheCeilingOnPinkNoiseTwelveDecibelsOver) {
  if (kPluginBundle.empty()) GTEST_SKIP() << "Ulvaren.vst3 is not part of this build yet";
  constexpr std::size_t kFrames = 4 * kRate;
  const double drive = DbToGain(12.0);
  AudioData input{2, kRate, std::vector<float>(2 * kFrames), 0};
  for (int ch = 0; ch < 2; ++ch) {
    const std::vector<float> noise = MakeBandLimitedPinkNoise(kFrames, 100 + ch, kRate, kBandEdgeHz, drive);
    for (std::size_t i = 0; i < kFrames; ++i) input.samples[2 * i + ch] = noise[i];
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
