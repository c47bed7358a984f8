// What a render writes: the plug-in's output, aligned by its latency, as long as the input, as
// 32-bit float WAV; and the summary it prints.
#include <sndfile.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/tools/render_fixture.h"

namespace ulvaren::testing {
namespace {

// Each case writes seeded noise in its own format and renders it through the test gain. It expects
// a float WAV of the same shape in which every sample equals the input times 10^(Gain/20) at the
// same index, so the plug-in's delay must have been taken out.
TEST_F(RenderTest, OutputIsTheGainAppliedAlignedByTheLatencyAndAsLongAsTheInput) {
  struct Case {
    const char* what;
    int channels;
    int sampleRateHz;
    int frames;
    int inputFormat;  // 0: float WAV
    int block;        // 0: the default
    bool latency;
    double gainDb;
  };
  // The cases cover a block of 1, a block longer than the file, an odd block of 100, a file
  // shorter than the 75-sample latency, an empty file, and PCM and FLAC input.
  const Case kCases[] = {
      {"mono, block 1, latency on", 1, 48000, 3001, 0, 1, true, -6.0},
      {"stereo, block 64, latency on, 44.1 kHz", 2, 44100, 3001, 0, 64, true, 3.5},
      {"stereo, block 4096 (longer than the file), latency on", 2, 48000, 3001, 0, 4096, true, -20.0},
      {"mono, block 4096, latency off", 1, 48000, 3001, 0, 4096, false, 0.0},
      {"stereo, default block, latency off, 96 kHz", 2, 96000, 3001, 0, 0, false, -6.0},
      {"file shorter than the latency", 2, 48000, 10, 0, 64, true, 0.0},
      {"empty file", 2, 48000, 0, 0, 64, true, 0.0},
      {"16-bit PCM WAV in", 2, 48000, 2000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 64, true, -1.0},
      {"24-bit PCM WAV in", 1, 44100, 2000, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 128, true, -1.0},
      {"FLAC in", 2, 48000, 2000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 100, true, 2.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const auto in = Path(c.inputFormat == (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) ? "in.flac" : "in.wav");
    WriteAudio(in, MakeNoise(c.channels, c.sampleRateHz, c.frames, 0.5, 7), c.inputFormat);
    // The reference is the input as read back, so the rounding of 16-bit, 24-bit and FLAC storage
    // is on both sides of the comparison.
    const AudioData input = ReadAudio(in);

    std::vector<std::string> args = {"--plugin", kTestGainBundle.string(), "--set", "Gain=" + std::to_string(c.gainDb),
                                     "--set", std::string("Latency=") + (c.latency ? "1" : "0")};
    if (c.block != 0) args.insert(args.end(), {"--block", std::to_string(c.block)});
    args.insert(args.end(), {in.string(), Path("out.wav").string()});
    const ToolResult r = Render(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Even the 10-frame and empty files expect the full latency: "75 samples" with the switch on,
    // "0 samples" with it off.
    EXPECT_EQ(SummaryValue(r.out, "latency"), std::to_string(c.latency ? kTestGainLatency : 0) + " samples");

    const AudioData output = ReadAudio(Path("out.wav"));
    EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(output.channels, c.channels);
    EXPECT_EQ(output.sampleRateHz, c.sampleRateHz);
    // This is an assertion because the loop below indexes the input with the output's indices and
    // needs equal lengths.
    ASSERT_EQ(output.Frames(), c.frames);
    const double gain = DbToGain(c.gainDb);
    int wrong = 0;
    for (std::size_t i = 0; i < output.samples.size(); ++i) {
      // wrong counts every sample that is off by more than 1e-6, but only the first three get a
      // message. At -6 dB, for example, an input of 0.4 must come out near 0.2005.
      if (std::fabs(output.samples[i] - input.samples[i] * gain) > 1e-6 && wrong++ < 3)
        ADD_FAILURE() << "sample " << i << ": " << output.samples[i] << " instead of " << input.samples[i] * gain;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(RenderTest, SummaryGivesLatencyPeaksAndTheReductionWhenThePluginReportsOne) {
  // A peak of exactly 0.5 (-6.02 dBFS) in the left channel, quieter noise elsewhere.
  AudioData input = MakeNoise(2, 48000, 4800, 0.25, 3);
  // In interleaved stereo, index 2 * 1000 is frame 1000 of the left channel, and a magnitude of
  // 0.5 is 20·log10(0.5) = -6.02 dBFS.
  input.samples[2 * 1000] = -0.5f;
  WriteAudio(Path("in.wav"), input);

  const ToolResult gain = Render({"--plugin", kTestGainBundle.string(), "--set", "Gain=-6", "--set", "Latency=1",
                                  Path("in.wav").string(), Path("out.wav").string()});
  ASSERT_EQ(gain.exitCode, 0) << gain.err;
  EXPECT_EQ(SummaryValue(gain.out, "plug-in"), "Ulvaren Test Gain (" + kTestGainBundle.string() + ")");
  EXPECT_EQ(SummaryValue(gain.out, "latency"), "75 samples");
  EXPECT_EQ(SummaryValue(gain.out, "input peak"), "-6.02 dBFS");
  // With Gain=-6 the peak becomes 0.5 · 10^(-6/20) ≈ 0.2506, which is -6.02 - 6 = -12.02 dBFS.
  EXPECT_EQ(SummaryValue(gain.out, "output peak"), "-12.02 dBFS");
  // The test gain reports no reduction, so the line reads n/a rather than a number.
  EXPECT_EQ(SummaryValue(gain.out, "largest gain reduction"), "n/a");
  EXPECT_EQ(SummaryValue(gain.out, "output"), Path("out.wav").string() + " (32-bit float)");

  // A sample that is not a number counts for no peak, and its way through the plug-in is told.
  input.samples[2 * 2000 + 1] = std::numeric_limits<float>::quiet_NaN();
  WriteAudio(Path("nan.wav"), input);
  const ToolResult nan = Render({"--plugin", kTestGainBundle.string(), Path("nan.wav").string(), Path("out.wav").string()});
  ASSERT_EQ(nan.exitCode, 0) << nan.err;
  // The NaN sits in the right channel of frame 2000 and is passed over, so the -0.5 sample still
  // sets the input peak.
  EXPECT_EQ(SummaryValue(nan.out, "input peak"), "-6.02 dBFS");
  EXPECT_EQ(SummaryValue(nan.out, "non-finite output samples"), "1");
  // A render with no non-finite output leaves this line out entirely, which SummaryValue reads as
  // an empty string.
  EXPECT_EQ(SummaryValue(gain.out, "non-finite output samples"), "");

  // These are 100 mono zeros, and a peak of 0 has no finite decibel value, hence -inf.
  WriteAudio(Path("silence.wav"), AudioData{1, 48000, std::vector<float>(100, 0.0f), 0});
  const ToolResult silence =
      Render({"--plugin", kTestGainBundle.string(), Path("silence.wav").string(), Path("out.wav").string()});
  ASSERT_EQ(silence.exitCode, 0) << silence.err;
  EXPECT_EQ(SummaryValue(silence.out, "input peak"), "-inf dBFS");
  EXPECT_EQ(SummaryValue(silence.out, "output peak"), "-inf dBFS");
}

// For each Mode, every 97th output value must be the input times Mode + 1, and the summary must
// show Reduction with two decimals.
TEST_F(RenderTest, ProbeSeesOfflineModeTheSteppedValueAndReportsItsReduction) {
  // The probe passes audio only when set up and called offline, scaled by Mode + 1, and
  // reports -Reduction dB only after it has processed a block.
  struct Case {
    int mode;
    double reductionDb;
    const char* reductionText;
  };
  const Case kCases[] = {{0, 0.0, "0.00 dB"}, {1, 4.5, "4.50 dB"}, {2, 24.0, "24.00 dB"}};
  const AudioData input = MakeNoise(2, 44100, 2500, 0.3, 11);
  WriteAudio(Path("in.wav"), input);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    const ToolResult r = Render({"--plugin", kProbeBundle.string(), "--set", "Mode=" + std::to_string(c.mode), "--set",
                                 "Reduction=" + std::to_string(c.reductionDb), Path("in.wav").string(),
                                 Path("out.wav").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(SummaryValue(r.out, "largest gain reduction"), c.reductionText);
    const AudioData output = ReadAudio(Path("out.wav"));
    ASSERT_EQ(output.samples.size(), input.samples.size());
    // A stride of 97 is odd, so the checked samples alternate between the two interleaved
    // channels.
    for (std::size_t i = 0; i < input.samples.size(); i += 97)
      ASSERT_NEAR(output.samples[i], input.samples[i] * (c.mode + 1), 1e-6) << i;
  }
}

// The demo tool runs twice to show that its output never changes; its format, length and level are
// then checked, and it must render.
TEST_F(RenderTest, DemoSignalIsAFewHotStereoSecondsAt48kHzThatRenders) {
  ASSERT_EQ(RunTool(kDemoTool, {Path("demo.wav").string()}, folder).exitCode, 0);
  ASSERT_EQ(RunTool(kDemoTool, {Path("again.wav").string()}, folder).exitCode, 0);
  const AudioData demo = ReadAudio(Path("demo.wav"));
  EXPECT_EQ(demo.samples, ReadAudio(Path("again.wav")).samples) << "the demo differs between runs";
  EXPECT_EQ(demo.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(demo.channels, 2);
  EXPECT_EQ(demo.sampleRateHz, 48000);
  EXPECT_GE(demo.Frames(), 4 * 48000);
  EXPECT_LE(demo.Frames(), 15 * 48000);

  double peak = 0.0, sideEnergy = 0.0, midEnergy = 0.0;
  for (std::int64_t i = 0; i < demo.Frames(); ++i) {
    const double l = demo.samples[2 * i], r = demo.samples[2 * i + 1];
    ASSERT_TRUE(std::isfinite(l) && std::isfinite(r));
    peak = std::max({peak, std::fabs(l), std::fabs(r)});
    // Mid is L + R and side is L - R; a side energy above 1% of the mid energy shows that the
    // channels differ enough to count as stereo.
    midEnergy += (l + r) * (l + r);
    sideEnergy += (l - r) * (l - r);
  }
  // Hot means peaks above full scale (1.0) but below +3 dB, a gain of about 1.413.
  EXPECT_GT(peak, 1.0) << "not hot: the peak is below full scale";
  EXPECT_LT(peak, DbToGain(3.0));
  EXPECT_GT(sideEnergy, 0.01 * midEnergy) << "hardly stereo";

  const ToolResult r = Render({"--plugin", kTestGainBundle.string(), Path("demo.wav").string(), Path("out.wav").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace ulvaren::testing
