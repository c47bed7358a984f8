// LimiterProcessor's exact facts: where the delayed signal comes out and at what level, what the
// meters report, how threshold moves glide, and what damaged input does.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "tests/dsp/limiter/limiter_test_support.h"
#include "tests/dsp/simd/simd_paths.h"

namespace {

using namespace limiter_test;

// Returns the frame delay the tests expect between input and output: the lookahead length when
// lookahead or true peak is on, and 0 otherwise, when a sample leaves at its own frame.
int DelayOf(const Configuration& config, const LimiterProcessor& limiter) {
  return config.lookahead || config.truePeak ? limiter.GetLookaheadLength() : 0;
}

// A lone 1.0 sample at frame 1000 must leave at frame 1072 and nowhere else, since the gain only
// scales and zero stays zero; 72 is the lookahead at the default rate, as the 48 kHz row of the
// latency table below expects.
TEST(LimiterProcessor, FullScaleSpikeLeavesExactlyOneLookaheadLaterJustBelowTheCeiling) {
  // 0.0005 dB below the -0.3 dB ceiling, brought there by the reduction and not by the clamp.
  const double expected = DbToGain(-0.3005);
  for (const Configuration& config : {kLookahead, kTruePeak}) {
    auto limiter = MakeLimiter(Settings(config, 0.0f, -0.3f));
    Stereo in = Silence(2000);
    in.ch[0][1000] = 1.0;
    const Result r = Process(*limiter, in);
    for (int i = 0; i < in.Frames(); ++i) {
      // Skips the one frame where the delayed spike is expected.
      if (i == 1000 + 72) continue;
      ASSERT_EQ(r.out.ch[0][i], 0.0) << config.name << " frame " << i;
    }
    // The bound in the next line is a factor of 1 - 2e-5 below the ceiling, while -0.3005 dB sits
    // a factor of about 0.99994 below it; a value clamped to exactly the ceiling would fail there.
    EXPECT_NEAR(r.out.ch[0][1072], expected, 2e-6) << config.name;
    EXPECT_LT(r.out.ch[0][1072], DbToGain(-0.3) * (1.0 - 2e-5)) << config.name;
  }
}

// The table expects about 1.5 ms of lookahead, rounded to the nearest frame: 44100 gives 66.15, so
// 66, and 176400 gives 264.6, so 265. 8000 and 22050 would give 12 and 33 but expect 40, and
// 768000 would give 1152 but expects 960. Zero, negative and NaN rates expect the 48 kHz value of
// 72.
TEST(LimiterProcessor, ReportedLatencyIsTheMeasuredDelayAndQuietSignalsAreOnlyDriven) {
  struct Case {
    double rate;
    int lookahead;
  };
  const Case kCases[] = {{8000, 40},    {22050, 40},  {44100, 66},  {48000, 72},
                         {88200, 132},  {96000, 144}, {176400, 265}, {192000, 288},
                         {384000, 576}, {768000, 960}, {0, 72},     {-44100, 72},
                         {std::numeric_limits<double>::quiet_NaN(), 72}};
  // Threshold -10 dB and ceiling -1 dB drive by 9 dB; an impulse at -26 dBFS stays below the ceiling.
  constexpr double kImpulse = 0.05;
  // 0.05 times 9 dB of gain is about 0.141, near -17 dBFS, so the driven impulse stays under the
  // -1 dB ceiling and meets no reduction.
  const double driven = kImpulse * DbToGain(9.0);
  for (const Case& c : kCases)
    for (const Configuration& config : kConfigurations) {
      auto limiter = MakeLimiter(Settings(config, -10.0f, -1.0f), c.rate);
      ASSERT_EQ(limiter->GetLookaheadLength(), c.lookahead) << "rate " << c.rate;
      // At 48 kHz this is frame 221, past three lookaheads of 72.
      const int at = 3 * c.lookahead + 5;  // past the warm-up
      Stereo in = Silence(at + 2 * c.lookahead + 300);
      // Only the right channel carries the impulse, and with a negative sign; the left must stay
      // exactly zero throughout.
      in.ch[1][at] = -kImpulse;
      const Result r = Process(*limiter, in);
      const int delay = DelayOf(config, *limiter);
      for (int i = 0; i < in.Frames(); ++i) {
        const double expected = i == at + delay ? -driven : 0.0;
        // The tolerance is relative to the driven level: one millionth of it.
        ASSERT_NEAR(r.out.ch[1][i], expected, 1e-6 * driven) << config.name << ", rate " << c.rate << ", frame " << i;
        ASSERT_EQ(r.out.ch[0][i], 0.0);
      }
    }
}

// Both the inactive output and the active path's dry output must equal the input delayed by
// DelayOf, frame for frame and bit for bit.
TEST(LimiterProcessor, InactivePathIsAPureDelayAndMetersNoReduction) {
  const Stereo in{{WhiteNoise(4000, DbToGain(12), 21), Sine(4000, 440, DbToGain(6))}};
  for (const Configuration& config : kConfigurations) {
    auto inactive = MakeLimiter(Settings(config, -20.0f, -1.0f));
    const int delay = DelayOf(config, *inactive);
    // With the trailing flag set, the whole signal is run through the inactive path.
    const Result off = Process(*inactive, in, {}, /*inactive=*/true);
    // The active path's dry output is the same delayed signal, without drive or reduction.
    auto active = MakeLimiter(Settings(config, -20.0f, -1.0f));
    const Result on = Process(*active, in);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < in.Frames(); ++i) {
        // The expected value passes through float, so the delayed signal comes out at single
        // precision; exact equality checks that.
        const double expected = i >= delay ? static_cast<float>(in.ch[c][i - delay]) : 0.0;
        ASSERT_EQ(off.out.ch[c][i], expected) << config.name << " channel " << c << " frame " << i;
        ASSERT_EQ(on.dry.ch[c][i], expected) << config.name << " channel " << c << " frame " << i;
      }
    // Each meter reading covers one block of kBlock frames; the inactive path must report no
    // reduction and exactly that block's largest output sample as its peak.
    for (std::size_t b = 0; b < off.meters.size(); ++b) {
      double blockPeak = 0.0;
      for (int c = 0; c < 2; ++c)
        for (int i = b * kBlock; i < std::min<int>((b + 1) * kBlock, in.Frames()); ++i)
          blockPeak = std::max(blockPeak, std::fabs(off.out.ch[c][i]));
      EXPECT_EQ(off.meters[b].reductionDb, 0.0f) << config.name << " block " << b;
      EXPECT_EQ(off.meters[b].outputPeak, static_cast<float>(blockPeak)) << config.name << " block " << b;
    }
  }
}

// A 0 dBFS sine against a -10 dB threshold lies 10 dB over it; from block 10 on, past the attack,
// the meter must read 10 dB within 0.01, and no sample may pass the -0.3 dB ceiling.
TEST(LimiterProcessor, FullScaleSineAtThresholdMinusTenMetersTenDecibelsOfReduction) {
  const Stereo in = Spread(Sine(9600, 1000, 1.0), 0, 1.0);
  for (const Configuration& config : kConfigurations) {
    auto limiter = MakeLimiter(Settings(config, -10.0f, -0.3f));
    const Result r = Process(*limiter, in);
    for (std::size_t b = 10; b < r.meters.size(); ++b)
      EXPECT_NEAR(r.meters[b].reductionDb, 10.0, 0.01) << config.name << " block " << b;
    for (int i = 0; i < in.Frames(); ++i) ASSERT_LE(std::fabs(r.out.ch[0][i]), DbToGain(-0.3) * (1 + 1e-6));
  }
}

// Taking the meter peaks resets them: a second call with no processing in between reads zero for
// both.
TEST(LimiterProcessor, MeterPeaksAreClearedWhenTaken) {
  auto limiter = MakeLimiter(Settings(kTruePeak, -10.0f, -1.0f));
  const Stereo in = Spread(Sine(1024, 1000, 1.0));
  const double* inputs[2] = {in.ch[0].data(), in.ch[1].data()};
  Stereo out = Silence(1024);
  double* outputs[2] = {out.ch[0].data(), out.ch[1].data()};
  limiter->ProcessBlock(inputs, outputs, 2, 1024);
  const LimiterMeterPeaks first = limiter->TakeMeterPeaks();
  EXPECT_GT(first.reductionDb, 5.0f);
  EXPECT_GT(first.outputPeak, 0.5f);
  const LimiterMeterPeaks second = limiter->TakeMeterPeaks();
  EXPECT_EQ(second.reductionDb, 0.0f);
  EXPECT_EQ(second.outputPeak, 0.0f);
}

// Only true peak with metering active may report the 0.5 between the samples; with metering off,
// or without true peak, the reported peak is the sample peak, 0.5 times the square root of 0.5.
// Threshold and ceiling at 0 dB leave the 0.5 unreduced.
TEST(LimiterProcessor, OutputPeakIncludesTheTruePeakWhileMetering) {
  // A quarter-rate sine whose samples fall at +-0.3536 and whose peaks, at 0.5, lie between them.
  const Stereo in = Spread(Sine(4096, kRate / 4, 0.5, std::numbers::pi / 4), 0, 1.0);
  struct Case {
    Configuration config;
    bool metering;
    double peak;
  };
  const Case kCases[] = {{kTruePeak, true, 0.5},
                         {kTruePeak, false, 0.5 * std::sqrt(0.5)},
                         {kLookahead, true, 0.5 * std::sqrt(0.5)},
                         {kUndelayed, true, 0.5 * std::sqrt(0.5)}};
  for (const Case& c : kCases) {
    auto limiter = MakeLimiter(Settings(c.config, 0.0f, 0.0f));
    // The callback switches metering before each block.
    const Result r = Process(*limiter, in, [&](int, LimiterProcessor& l) { l.SetMeteringActive(c.metering); });
    EXPECT_NEAR(r.meters.back().outputPeak, c.peak, 0.002) << c.config.name << (c.metering ? " metering" : "");
  }
}

// The threshold drops from 0 to -10 dB at kChange with the ceiling at 0 dB; 0.05 driven by 10 dB
// is about 0.158, so no reduction hides the glide and the output divided by 0.05 is the drive
// itself.
TEST(LimiterProcessor, ThresholdMovesGlideWithATwentyMillisecondTimeConstant) {
  constexpr int kChange = 4 * kBlock;
  const Stereo in = Spread(std::vector<double>(kChange + 19200, 0.05), 0, 1.0);
  for (const Configuration& config : kConfigurations) {
    auto limiter = MakeLimiter(Settings(config, 0.0f, 0.0f));
    const Result r = Process(*limiter, in, [&](int first, LimiterProcessor& l) {
      if (first == kChange) l.SetSettings(Settings(config, -10.0f, 0.0f));
    });
    // The glide runs at the output, whatever the delay.
    auto driveDb = [&](int framesAfterChange) { return 20.0 * std::log10(r.out.ch[0][kChange + framesAfterChange] / 0.05); };
    EXPECT_NEAR(driveDb(-1), 0.0, 1e-6) << config.name;
    // 960 frames is 20 ms at 48 kHz; 48 frames give 10 times (1 - e to the -0.05), about 0.49 dB.
    // Offset 47 is the 48th frame, since the frame at kChange already takes one step.
    EXPECT_NEAR(driveDb(47), 10.0 * (1.0 - std::exp(-48.0 / 960.0)), 0.01) << config.name << " after 1 ms";
    EXPECT_NEAR(driveDb(959), 10.0 * (1.0 - std::exp(-1.0)), 0.01) << config.name << " after 20 ms";
    // 14400 frames is 15 time constants, leaving the drive within 1e-5 dB of 10.
    EXPECT_NEAR(driveDb(14399), 10.0, 1e-5) << config.name << " after 300 ms";
    for (int k = 0; k < 14400; ++k) {
      // The glide only rises, and no frame may step by 0.02 dB or more; the first step, the
      // largest, is about 0.0104 dB.
      const double step = driveDb(k) - driveDb(k - 1);
      ASSERT_GE(step, 0.0) << config.name << " frame " << k;
      ASSERT_LT(step, 0.02) << config.name << " frame " << k;
    }
  }
}

// A reference run has a plain 0 at kAt; a damaged value there must give the same output bits and
// meters as that silent sample, both while the sine is limited and after the reduction has
// returned to 0.
TEST(LimiterProcessor, DamagedSampleGivesTheOutputOfASilentOne) {
  constexpr int kFrames = 144000;  // 0.1 s of a loud sine, then silence
  constexpr int kAt = 2000;
  Stereo clean = Spread(Sine(4800, 1000, 1.0));
  for (int c = 0; c < 2; ++c) clean.ch[c].resize(kFrames, 0.0);
  clean.ch[0][kAt] = 0.0;
  // -1e16 counts as damaged here, while the next test limits 1e6 and -1e14 as real samples.
  const double kDamaged[] = {std::numeric_limits<double>::quiet_NaN(), INFINITY, -INFINITY, 1e30, -1e30,
                             FLT_MAX, 1e300, -1e16};
  for (const Configuration& config : kConfigurations) {
    auto reference = MakeLimiter(Settings(config, -6.0f, -1.0f));
    const Result expected = Process(*reference, clean);
    ASSERT_GT(expected.meters[5].reductionDb, 5.0f) << "the sine is limited";
    ASSERT_EQ(expected.meters.back().reductionDb, 0.0f) << "the reduction has returned to 0";
    for (double damaged : kDamaged) {
      Stereo in = clean;
      in.ch[0][kAt] = damaged;
      auto limiter = MakeLimiter(Settings(config, -6.0f, -1.0f));
      const Result r = Process(*limiter, in);
      const std::string name = std::string(config.name) + ", sample " + std::to_string(damaged);
      for (int c = 0; c < 2; ++c) EXPECT_EQ(r.out.ch[c], expected.out.ch[c]) << name << " channel " << c;
      for (std::size_t b = 0; b < r.meters.size(); ++b) {
        ASSERT_EQ(r.meters[b].reductionDb, expected.meters[b].reductionDb) << name << " block " << b;
        ASSERT_EQ(r.meters[b].outputPeak, expected.meters[b].outputPeak) << name << " block " << b;
      }
    }
  }
}

// A huge sample on each channel, one frame apart: it must show over 20 dB of reduction, never push
// the output above the ceiling, keep every meter finite, and fade out within five seconds at 48
// kHz.
TEST(LimiterProcessor, RecoversFromASampleFarAboveFullScale) {
  constexpr int kFrames = 5 * 48000;
  for (double huge : {1e6, -1e14})
    for (const Configuration& config : kConfigurations) {
      Stereo in = Silence(kFrames);
      in.ch[0][1000] = huge;
      in.ch[1][1001] = huge;
      auto limiter = MakeLimiter(Settings(config, -30.0f, -0.3f));
      const Result r = Process(*limiter, in);
      const std::string name = std::string(config.name) + ", sample " + std::to_string(huge);
      EXPECT_GT(r.meters[4].reductionDb, 20.0f) << name;
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kFrames; ++i) ASSERT_LE(std::fabs(r.out.ch[c][i]), DbToGain(-0.3) * (1 + 1e-6)) << name;
      for (const LimiterMeterPeaks& m : r.meters) ASSERT_TRUE(std::isfinite(m.reductionDb)) << name;
      EXPECT_EQ(r.meters.back().reductionDb, 0.0f) << name;
    }
}

TEST(LimiterProcessor, SpikeResponseDoesNotDependOnWhenItArrives) {
  // A quiet carrier with a period of 48 frames makes the gain visible around each spike; the
  // spikes land at different positions of every ring and counter, which wrap every 1024 frames.
  constexpr int kPeriod = 48;
  // The spikes are whole carrier periods apart, so the carrier is in the same phase at each; 48
  // times 2021 is 97008 frames, 752 past a multiple of 1024, and 48 times 2003 adds 96144 frames,
  // 912 past one, so the wrapping positions differ.
  const int kSpikes[] = {4807, 4807 + kPeriod * 2021, 4807 + kPeriod * (2021 + 2003)};
  constexpr int kBefore = 200, kAfter = 3000;
  double carrier[kPeriod];
  for (int k = 0; k < kPeriod; ++k) carrier[k] = 0.01 * std::sin(2.0 * std::numbers::pi * k / kPeriod);
  Stereo in = Silence(kSpikes[2] + kAfter + 1000);
  for (int i = 0; i < in.Frames(); ++i) in.ch[0][i] = in.ch[1][i] = carrier[i % kPeriod];
  for (int at : kSpikes) in.ch[0][at] = DbToGain(3);
  for (const Configuration& config : kConfigurations) {
    auto limiter = MakeLimiter(Settings(config, 0.0f, -0.3f));
    const Result r = Process(*limiter, in);
    const int delay = DelayOf(config, *limiter);
    // The meter block ending before each spike's window must read no reduction, so every spike
    // meets the limiter in the same settled state.
    for (int at : kSpikes) ASSERT_EQ(r.meters[(at - kBefore) / kBlock - 1].reductionDb, 0.0f) << "settled before";
    for (int c = 0; c < 2; ++c)
      for (int k = -kBefore; k < kAfter; ++k) {
        const double first = r.out.ch[c][kSpikes[0] + delay + k];
        ASSERT_EQ(r.out.ch[c][kSpikes[1] + delay + k], first) << config.name << " offset " << k;
        ASSERT_EQ(r.out.ch[c][kSpikes[2] + delay + k], first) << config.name << " offset " << k;
      }
    // The spike frame itself also stays under the ceiling.
    EXPECT_LT(r.out.ch[0][kSpikes[0] + delay], DbToGain(-0.3) * (1 + 1e-6)) << config.name;
  }
}

// Zero channels or zero frames must leave the buffer untouched, the inactive path must accept null
// pointers when no channels are given, and the meters must stay at zero.
TEST(LimiterProcessor, IgnoresCallsWithoutChannelsOrFrames) {
  auto limiter = MakeLimiter(Settings(kLookahead, 0.0f, -0.3f));
  double sample = 1.0;
  double* channel[1] = {&sample};
  limiter->ProcessBlock(channel, channel, 0, 1);
  limiter->ProcessBlock(channel, channel, 1, 0);
  limiter->ProcessInactive(nullptr, nullptr, 2, 64);
  EXPECT_EQ(sample, 1.0);
  const LimiterMeterPeaks peaks = limiter->TakeMeterPeaks();
  EXPECT_EQ(peaks.reductionDb, 0.0f);
  EXPECT_EQ(peaks.outputPeak, 0.0f);
}

// The same signal and the same settings at the same frames, processed in blocks of other sizes or
// on another SIMD path, give the same bits: output, dry signal and meters. The settings switch
// true peak off and on, glide, and take the section off for a while, so the runs meet every
// transition.
TEST(LimiterProcessor, BlockSizesAndSimdPathsGiveTheSameBits) {
  struct Segment {
    int frames;
    LimiterSettings settings;
    bool active, metering;
  };
  // The segments run to 14000 frames and switch true peak, threshold, ceiling, activity and
  // metering at their boundaries.
  const Segment kSegments[] = {
      {3000, {-9.0f, -1.0f, false, true}, true, true},    {2000, {-9.0f, -1.0f, true, false}, true, false},
      {2500, {-14.0f, -0.5f, false, true}, true, true},   {1500, {-14.0f, -0.5f, false, true}, false, true},
      {1200, {-3.0f, -2.0f, false, false}, false, false}, {2000, {-3.0f, -2.0f, false, true}, true, false},
      {1800, {-6.0f, -1.0f, true, true}, true, true},
  };
  int total = 0;
  for (const Segment& s : kSegments) total += s.frames;
  Stereo in{{BandLimitedNoise(total, DbToGain(9), 41), WhiteNoise(total, DbToGain(6), 42)}};
  // Plus and minus 8 spikes every 1777 frames from frame 700, alternating in sign, push the noise
  // far over the ceiling.
  for (int i = 700; i < total; i += 1777) in.ch[0][i] = (i / 1777) % 2 ? -8.0 : 8.0;

  struct Run {
    Stereo out, dry;
    std::vector<LimiterMeterPeaks> meters;  // after each segment
  };
  const auto run = [&](int block) {
    auto limiter = MakeLimiter(kSegments[0].settings);
    Run r{Silence(total), Silence(total), {}};
    int first = 0;
    for (const Segment& s : kSegments) {
      limiter->SetSettings(s.settings);
      limiter->SetMeteringActive(s.metering);
      // Chunks never cross a segment boundary, so the settings change at the same frames for every
      // block size; with a block of 37, the first segment's 3000 frames become 81 chunks of 37 and
      // one of 3.
      for (int start = first; start < first + s.frames; start += block) {
        const int n = std::min(block, first + s.frames - start);
        const double* inputs[2] = {in.ch[0].data() + start, in.ch[1].data() + start};
        double* outputs[2] = {r.out.ch[0].data() + start, r.out.ch[1].data() + start};
        double* dry[2] = {r.dry.ch[0].data() + start, r.dry.ch[1].data() + start};
        if (s.active)
          limiter->ProcessBlock(inputs, outputs, 2, n, dry);
        else
          limiter->ProcessInactive(inputs, outputs, 2, n, dry);
      }
      // The meters are taken once per segment, so each reading covers the same frames in every
      // run.
      r.meters.push_back(limiter->TakeMeterPeaks());
      first += s.frames;
    }
    return r;
  };
  // Comparing bytes makes this a bitwise test, unlike comparing doubles with equality.
  const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
    return std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
  };

  // The first run, on the first SIMD path with blocks of 256, becomes the reference for every
  // other path and block size.
  std::unique_ptr<Run> reference;
  dsp_test::ForEachSimdPath([&](SimdPath) {
    for (int block : {256, 1, 37, 64, 1000}) {
      const Run r = run(block);
      if (!reference) {
        reference = std::make_unique<Run>(r);
        continue;
      }
      for (int c = 0; c < 2; ++c) {
        EXPECT_TRUE(same(r.out.ch[c], reference->out.ch[c])) << "block " << block << " channel " << c;
        EXPECT_TRUE(same(r.dry.ch[c], reference->dry.ch[c])) << "block " << block << " channel " << c;
      }
      for (std::size_t k = 0; k < r.meters.size(); ++k) {
        EXPECT_EQ(r.meters[k].reductionDb, reference->meters[k].reductionDb) << "block " << block << " segment " << k;
        EXPECT_EQ(r.meters[k].outputPeak, reference->meters[k].outputPeak) << "block " << block << " segment " << k;
      }
    }
  });
}

}  // namespace
