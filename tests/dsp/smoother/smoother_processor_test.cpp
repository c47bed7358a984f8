/*
 * Exercises SmootherProcessor end to end through the smoother_test_signals helpers, mostly on 48
 * kHz tone-plus-noise signals processed in chunks. The tests cover when the first kernel is heard
 * and that chunk size and SIMD path leave the output unchanged. They check that the output equals
 * a convolution with the kernels the processor reports, the size of the cut on a resonant tone,
 * and cases that must pass the float-rounded input unchanged. They also cover channel handling,
 * damaged samples, unusable rates and extreme settings, settings changes against a fresh
 * processor, and the analyser accessors. Most comparisons are bit for bit.
 */
#include "src/dsp/smoother/smoother_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>
#include <string>

#include "tests/dsp/simd/simd_paths.h"
#include "tests/dsp/smoother/smoother_test_signals.h"

namespace {

using namespace smoother_test;

// After this first swap a new kernel arrives every 128 frames, which the convolution check relies
// on.
constexpr int kFirstSwap = 223;  // analysis at frame 127, cuts 159, design 191, kernel 223

// Compared as bits, two NaNs match only with equal payloads, and -0 and +0 differ.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Index of the first frame at which a and b differ in any bit, or -1.
int FirstDifference(const std::vector<double>& a, const std::vector<double>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameBits(a[i], b[i])) return static_cast<int>(i);
  return -1;
}

// Until a kernel is heard, the filtered channels give the input rounded to float, so this finds
// the first frame where filtering shows.
int FirstDifferenceFromRounded(const std::vector<double>& out, const std::vector<double>& in) {
  std::vector<double> rounded(in.size());
  for (size_t i = 0; i < in.size(); ++i) rounded[i] = RoundedToFloat(in[i]);
  return FirstDifference(out, rounded);
}

// Attack 0 acts as 0.1 ms (see the out-of-range cases), so the first cuts come in as deep as
// possible.
SmootherSettings Aggressive() {
  SmootherSettings s = OneNodeCutting(1000.0f);
  s.attackMs = 0.0f;
  return s;
}

TEST(SmootherTiming, FirstKernelArrives224SamplesAfterReset) {
  const Channels x = ToneAndNoise(2, 48000 + 1024, 1000.0, 0.3, 0.01);
  auto smoother = MakeSmoother(Aggressive());
  // From construction, and again after a Reset in the middle of cutting.
  for (const char* when : {"after prepare", "after reset"}) {
    SCOPED_TRACE(when);
    // The first pass cuts for 49024 frames, and Reset then has to bring the timing back to the
    // start.
    if (std::string(when) == "after reset") {
      Process(*smoother, x, 256);
      smoother->Reset();
    }
    const Channels y = Process(*smoother, x, 256);
    // At the swap frame the fade factor is still 0, so the old identity kernel alone is heard. The
    // first frame that can differ is therefore kFirstSwap + 1.
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(FirstDifferenceFromRounded(y[ch], x[ch]), kFirstSwap + 1);
  }
}

TEST(SmootherTiming, ChunkSizesAndSimdPathsGiveIdenticalOutput) {
  // A resonance in the long analysis' range, and two above 3 kHz where the short one decides.
  constexpr int kFrames = 10000;  // about seventy kernel swaps
  Channels bright = ToneAndNoise(2, kFrames, 4500.0, 0.2, 0.05, 48000.0, 2);
  const Channels high = ToneAndNoise(2, kFrames, 11000.0, 0.1, 0.0);
  for (int ch = 0; ch < 2; ++ch)
    for (size_t i = 0; i < bright[ch].size(); ++i) bright[ch][i] += high[ch][i];
  SmootherSettings wide = OneNodeCutting(4500.0f);
  // A second node, at 11 kHz, with threshold 2 dB, q 0.5, on, and depth 0.7. Detail 1 is the top
  // of its range.
  wide.nodes[1] = SmootherNode{11000.0f, 2.0f, 0.5f, true, 0.7f};
  wide.detail = 1.0f;
  struct Case {
    const char* name;
    Channels x;
    SmootherSettings settings;
  };
  const Case kCases[] = {{"1 kHz", ToneAndNoise(2, kFrames, 1000.0, 0.3, 0.01), OneNodeCutting(1000.0f)},
                         {"4.5 and 11 kHz", bright, wide}};
  for (const Case& c : kCases) {
    Channels reference;
    dsp_test::ForEachSimdPath([&](SimdPath path) {
      for (int chunk : {256, 1, 7, 33, 128}) {
        const Channels y = Process(*MakeSmoother(c.settings), c.x, chunk);
        // The first path with chunk 256 gives the reference. Every other path and chunk size,
        // 1-frame chunks included, must reproduce it bit for bit.
        if (reference.empty()) {
          reference = y;
          continue;
        }
        for (int ch = 0; ch < 2; ++ch)
          EXPECT_EQ(FirstDifference(y[ch], reference[ch]), -1)
              << c.name << ", path " << SimdPathName(path) << ", chunk " << chunk;
      }
    });
  }
}

// The filter path rebuilt from the kernels the processor reports: each output is the sum of the
// current kernel over the last 512 inputs (in float, tap 511 of the window first), faded linearly
// from the previous kernel over the 128 samples that start with each swap.
TEST(SmootherFilterPath, OutputEqualsConvolutionWithReportedKernels) {
  const int frames = 4000;
  Channels x = ToneAndNoise(2, frames, 1000.0, 0.3, 0.01);
  for (int i = 0; i < frames; ++i) x[1][i] = 0.5 * x[1][i] + 0.2 * std::sin(i * 0.31);  // channels differ
  SmootherSettings s = OneNodeCutting(1000.0f);
  s.attackMs = 5.0f;

  auto smoother = MakeSmoother(s);
  std::vector<std::vector<float>> kernels;  // after each frame
  std::vector<bool> identity;
  for (int i = 0; i < frames; ++i) {
    double frame[2] = {x[0][i], x[1][i]};
    double* ptrs[2] = {&frame[0], &frame[1]};
    // Processing one frame per call lets the kernel and identity flag be read after every frame.
    smoother->ProcessBlock(ptrs, ptrs, 2, 1);
    kernels.emplace_back(smoother->GetKernel(), smoother->GetKernel() + 512);
    identity.push_back(smoother->IsKernelIdentity());
  }
  ASSERT_FALSE(identity.back());

  const Channels y = Process(*MakeSmoother(s), x, 256);
  const auto sum = [&](const std::vector<float>& kernel, int ch, int i) {
    float acc = 0.0f;
    for (int t = 0; t < 512; ++t) {
      // kernel[511] multiplies the newest input x[i], and kernel[0] the input 511 frames back.
      // Indices before 0 read as silence, as after a reset.
      const int n = i - 511 + t;
      acc += kernel[t] * (n >= 0 ? static_cast<float>(x[ch][n]) : 0.0f);
    }
    return acc;
  };
  int mismatches = 0;
  for (int ch = 0; ch < 2; ++ch)
    for (int i = 0; i < frames; ++i) {
      const float dry = static_cast<float>(x[ch][i]);
      float expected = identity[i] ? dry : sum(kernels[i], ch, i);
      if (i >= kFirstSwap) {  // a new kernel every 128 samples, each fading in over 128
        // For example, i = 300 gives swap = 223 + (77 / 128) * 128 = 223 and c = 77 / 128. The
        // previous kernel is the one reported after frame 222.
        const int swap = kFirstSwap + (i - kFirstSwap) / 128 * 128;
        const float c = static_cast<float>(i - swap) / 128.0f;
        // A previous identity kernel contributes the dry sample, as the identity itself does.
        const float e = swap == 0 || identity[swap - 1] ? dry : sum(kernels[swap - 1], ch, i);
        expected = (expected - e) * c + e;
      }
      // The processor's double output must be exactly the float result widened to double.
      if (!SameBits(y[ch][i], static_cast<double>(expected))) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(SmootherEffect, CutsAResonantToneByAbout14Db) {
  // 2.5 seconds, with the tone measured from 2 s on, once the cut has had time to settle.
  const int frames = 2 * 48000 + 24000;
  const Channels x = ToneAndNoise(2, frames, 1000.0, 0.3, 0.01);
  const Channels y = Process(*MakeSmoother(OneNodeCutting(1000.0f)), x, 256);
  for (int ch = 0; ch < 2; ++ch) {
    const double cutDb = ToneLevelDb(x[ch], 2 * 48000, 1000.0) - ToneLevelDb(y[ch], 2 * 48000, 1000.0);
    EXPECT_NEAR(cutDb, 14.0, 2.0) << "channel " << ch;
  }
}

TEST(SmootherEffect, LeavesTheInputRoundedWhereItMustNotCut) {
  struct Case {
    const char* name;
    double toneHz;
    SmootherSettings settings;
    bool exact;  // the output must be the float-rounded input, bit for bit
  };
  // Each of the first four settings leaves no bin able to cut, so the output must stay bit-exact.
  // The 50 Hz node sits where the fixed curve gives no cut, so only its level is checked, to 0.1
  // dB.
  SmootherSettings thresholdsAt12 = OneNodeCutting(1000.0f);
  for (SmootherNode& node : thresholdsAt12.nodes) node = SmootherNode{1000.0f, 12.0f, 1.0f, true, 1.0f};
  SmootherSettings depth0 = OneNodeCutting(1000.0f);
  depth0.depth = 0.0f;
  SmootherSettings allOff = OneNodeCutting(1000.0f);
  allOff.nodes[0].on = false;
  const Case kCases[] = {
      {"thresholds at 12", 1000.0, thresholdsAt12, true},
      {"depth 0", 1000.0, depth0, true},
      {"all nodes off", 1000.0, allOff, true},
      {"defaults", 1000.0, SmootherSettings{}, true},
      {"50 Hz tone", 50.0, OneNodeCutting(50.0f), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Channels x = ToneAndNoise(2, 48000, c.toneHz, 0.3, 0.01);
    const Channels y = Process(*MakeSmoother(c.settings), x, 256);
    if (c.exact)
      for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(FirstDifferenceFromRounded(y[ch], x[ch]), -1);
    else
      EXPECT_NEAR(ToneLevelDb(y[0], 24000, c.toneHz), ToneLevelDb(x[0], 24000, c.toneHz), 0.1);
  }
}

TEST(SmootherChannels, FirstTwoAreFilteredTheRestPassThrough) {
  const Channels x = ToneAndNoise(3, 6000, 1000.0, 0.3, 0.01);
  const SmootherSettings s = OneNodeCutting(1000.0f);
  // In place and out of place.
  const Channels inPlace = Process(*MakeSmoother(s), x, 256);
  // The outputs are prefilled with 7.0, so any frame the processor fails to write shows up.
  Channels out(3, std::vector<double>(6000, 7.0));
  const double* in[3] = {x[0].data(), x[1].data(), x[2].data()};
  double* outs[3] = {out[0].data(), out[1].data(), out[2].data()};
  MakeSmoother(s)->ProcessBlock(in, outs, 3, 6000);
  for (const Channels* y : {&inPlace, static_cast<const Channels*>(&out)}) {
    // Channel 2 passes straight through as the double input, not rounded to float.
    EXPECT_EQ(FirstDifference((*y)[2], x[2]), -1);  // unrounded
    EXPECT_NE(FirstDifferenceFromRounded((*y)[0], x[0]), -1);
  }
  for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(FirstDifference(out[ch], inPlace[ch]), -1);

  // A stereo processor filters channels 0 and 1 exactly as the three-channel one did.
  const Channels stereo = Process(*MakeSmoother(s), Channels{x[0], x[1]}, 256);
  for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(FirstDifference(stereo[ch], inPlace[ch]), -1);
}

TEST(SmootherChannels, MonoIsAnalysedAndFilteredAlone) {
  const Channels x = ToneAndNoise(1, 48000 + 24000, 1000.0, 0.3, 0.01);
  const Channels y = Process(*MakeSmoother(OneNodeCutting(1000.0f)), x, 256);
  EXPECT_NEAR(ToneLevelDb(x[0], 48000, 1000.0) - ToneLevelDb(y[0], 48000, 1000.0), 14.0, 2.0);
}

TEST(SmootherChannels, NoChannelsChangesNothing) {
  auto smoother = MakeSmoother(OneNodeCutting(1000.0f));
  // Zero and negative channel counts, with null pointers, must neither count a hop nor disturb the
  // state. The later output must equal a fresh processor's.
  for (int channels : {0, -3}) smoother->ProcessBlock(nullptr, nullptr, channels, 256);
  EXPECT_EQ(smoother->GetHopCount(), 0u);
  const Channels x = ToneAndNoise(2, 2000, 1000.0, 0.3, 0.01);
  const Channels y = Process(*smoother, x, 256);
  const Channels fresh = Process(*MakeSmoother(OneNodeCutting(1000.0f)), x, 256);
  for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(FirstDifference(y[ch], fresh[ch]), -1);
}

// A damaged input sample (not a number, or beyond 1e15, about +300 dBFS) is read as silence: the
// output of both channels is exactly what a silent sample in its place gives, so nothing of it
// stays in the filter or the analysis. A channel average of 2e19 or more would overflow the
// analysis and duck the whole spectrum on both channels, even at depth 0.
TEST(SmootherBadInput, DamagedSamplesActLikeSilence) {
  constexpr int kBad = 2048;
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double bad;
    int frames;  // damaged frames from kBad on, channel 0 only
    bool cutting;
  };
  const Case kCases[] = {
      {"NaN, cutting", std::numeric_limits<double>::quiet_NaN(), 1, true},
      {"+inf, cutting", kInf, 1, true},
      {"-inf, depth 0", -kInf, 1, false},
      {"4e19, depth 0", 4e19, 1, false},
      {"-1e30, cutting", -1e30, 1, true},
      {"a second of 1e30, depth 0", 1e30, 48000, false},
      {"a second of NaN, cutting", std::numeric_limits<double>::quiet_NaN(), 48000, true},
  };
  SmootherSettings depth0 = OneNodeCutting(1000.0f);
  depth0.depth = 0.0f;
  const Channels clean = ToneAndNoise(2, 56000, 1000.0, 0.3, 0.01);
  // The silenced references, one for each length and setting.
  std::map<std::pair<int, bool>, Channels> references;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const SmootherSettings settings = c.cutting ? OneNodeCutting(1000.0f) : depth0;
    // Only channel 0 is damaged, yet both channels must match. The shared analysis must not carry
    // the bad value across.
    Channels silenced = clean, bad = clean;
    for (int i = kBad; i < kBad + c.frames; ++i) {
      silenced[0][i] = 0.0;
      bad[0][i] = c.bad;
    }
    auto [at, isNew] = references.try_emplace({c.frames, c.cutting});
    if (isNew) at->second = Process(*MakeSmoother(settings), silenced, 256);
    const Channels& expected = at->second;
    const Channels y = Process(*MakeSmoother(settings), bad, 256);
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(FirstDifference(y[ch], expected[ch]), -1) << "channel " << ch;
    // The other channel's tone through the damaged second keeps its level.
    const std::vector<double> during(y[1].begin() + kBad, y[1].begin() + kBad + c.frames);
    const std::vector<double> reference(expected[1].begin() + kBad, expected[1].begin() + kBad + c.frames);
    // A single frame is too short to measure a tone level, so only the one-second cases check
    // channel 1's level.
    if (c.frames > 1) {
      EXPECT_NEAR(ToneLevelDb(during, 0, 1000.0), ToneLevelDb(reference, 0, 1000.0), 0.1);
    }
  }
}

TEST(SmootherBadInput, UnusableSampleRatesCountAs48k) {
  const Channels x = ToneAndNoise(2, 8000, 1000.0, 0.3, 0.01);
  const SmootherSettings s = OneNodeCutting(1000.0f);
  // Rates of 1e300 and 1e-300 must also act as 48 kHz.
  const Channels reference = Process(*MakeSmoother(s, 48000.0), x, 256);
  const double kCases[] = {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           1e300, 1e-300};
  for (double rate : kCases) {
    const Channels y = Process(*MakeSmoother(s, rate), x, 256);
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(FirstDifference(y[ch], reference[ch]), -1) << "rate " << rate;
  }
}

TEST(SmootherBadInput, ExtremeButUsableRatesAndSettingsStayFinite) {
  SmootherSettings huge = OneNodeCutting(1000.0f);
  huge.nodes[0].q = 3e38f;
  // Node fields are {frequency, threshold, q, on, depth}, here all set to extreme values. Only
  // finite output is required, not any particular result.
  huge.nodes[1] = SmootherNode{3e38f, -1e30f, 1e30f, true, 1e30f};
  huge.attackMs = 3e38f;
  huge.releaseMs = -1.0f;
  huge.detail = -5.0f;
  SmootherSettings nonFinite = OneNodeCutting(1000.0f);
  nonFinite.depth = std::numeric_limits<float>::quiet_NaN();
  nonFinite.nodes[0].freqHz = std::numeric_limits<float>::infinity();
  struct Case {
    double rate;
    SmootherSettings settings;
  };
  // These rates are extreme but must still be processed, unlike those above that count as 48 kHz.
  // A 1 Hz node at rate 1.0 also has to stay finite.
  const Case kCases[] = {{3e38, OneNodeCutting(1000.0f)}, {1e-40, OneNodeCutting(1000.0f)}, {1.0, OneNodeCutting(1.0f)},
                         {48000.0, huge}, {48000.0, nonFinite}};
  const Channels x = ToneAndNoise(2, 4000, 1000.0, 0.3, 0.01);
  for (const Case& c : kCases) {
    const Channels y = Process(*MakeSmoother(c.settings, c.rate), x, 256);
    for (int ch = 0; ch < 2; ++ch)
      for (double v : y[ch]) ASSERT_TRUE(std::isfinite(v)) << "rate " << c.rate;
  }
}

// Settings applied one after another rebuild only what changed; the result must be what a fresh
// processor given the final record computes.
TEST(SmootherSettingsChanges, PartialRebuildEqualsFullRebuild) {
  struct Case {
    const char* name;
    void (*change)(SmootherSettings&);
  };
  const Case kCases[] = {
      {"depth", [](SmootherSettings& s) { s.depth = 0.6f; }},
      {"detail", [](SmootherSettings& s) { s.detail = 0.1f; }},
      {"attack", [](SmootherSettings& s) { s.attackMs = 3.0f; }},
      {"release", [](SmootherSettings& s) { s.releaseMs = 400.0f; }},
      {"node frequency", [](SmootherSettings& s) { s.nodes[0].freqHz = 1300.0f; }},
      {"node q", [](SmootherSettings& s) { s.nodes[0].q = 4.0f; }},
      {"node off and another on", [](SmootherSettings& s) { s.nodes[0].on = false; s.nodes[3] = {1000.0f, 2.0f, 0.5f, true, 0.7f}; }},
      {"node threshold to 12", [](SmootherSettings& s) { s.nodes[0].thresholdDb = 12.0f; s.nodes[2] = {900.0f, 1.0f, 2.0f, true, 1.0f}; }},
      {"node depth", [](SmootherSettings& s) { s.nodes[0].depth = 0.3f; }},
      {"out of range", [](SmootherSettings& s) { s.depth = 7.0f; s.detail = 2.0f; s.attackMs = -5.0f; s.nodes[0].thresholdDb = -9.0f; }},
  };
  const Channels x = ToneAndNoise(2, 12000, 1000.0, 0.3, 0.01);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SmootherSettings start = OneNodeCutting(1000.0f);
    start.nodes[1] = {1200.0f, 3.0f, 1.5f, true, 0.8f};
    SmootherSettings changed = start;
    c.change(changed);

    auto stepwise = MakeSmoother(start);
    Process(*stepwise, x, 256);
    // Reset after the change clears the state, so both processors start the signal from silence.
    stepwise->SetSettings(changed);
    stepwise->Reset();
    // Back and forth once more, so kept node weights are reused.
    stepwise->SetSettings(start);
    // Switching back and forth makes the second change reuse node weights kept from the first, and
    // the result must still match a fresh build.
    stepwise->SetSettings(changed);
    const Channels a = Process(*stepwise, x, 256);
    const Channels b = Process(*MakeSmoother(changed), x, 256);
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(FirstDifference(a[ch], b[ch]), -1);
  }
}

// Values outside their range act as the nearest value in it; non-finite ones as the defaults.
TEST(SmootherSettingsChanges, OutOfRangeAndNonFiniteFieldsActAsTheirLimits) {
  struct Case {
    const char* name;
    void (*given)(SmootherSettings&);
    void (*equivalent)(SmootherSettings&);
  };
  // From these pairs, a NaN attack acts as 44.8 ms, infinite detail as 0.6, and an infinite node
  // frequency as 100 Hz. Out-of-range values clamp: attack 0.1 ms, release 1 ms, depth 1, detail
  // 0, node threshold 0 to 12, q 0.05, frequency 1 Hz.
  const Case kCases[] = {
      {"attack 0", [](SmootherSettings& s) { s.attackMs = 0.0f; }, [](SmootherSettings& s) { s.attackMs = 0.1f; }},
      {"release 0", [](SmootherSettings& s) { s.releaseMs = 0.0f; }, [](SmootherSettings& s) { s.releaseMs = 1.0f; }},
      {"attack NaN", [](SmootherSettings& s) { s.attackMs = std::numeric_limits<float>::quiet_NaN(); },
       [](SmootherSettings& s) { s.attackMs = 44.8f; }},
      {"depth 3", [](SmootherSettings& s) { s.depth = 3.0f; }, [](SmootherSettings& s) { s.depth = 1.0f; }},
      {"detail -1", [](SmootherSettings& s) { s.detail = -1.0f; }, [](SmootherSettings& s) { s.detail = 0.0f; }},
      {"detail inf", [](SmootherSettings& s) { s.detail = std::numeric_limits<float>::infinity(); },
       [](SmootherSettings& s) { s.detail = 0.6f; }},
      {"threshold -3", [](SmootherSettings& s) { s.nodes[0].thresholdDb = -3.0f; },
       [](SmootherSettings& s) { s.nodes[0].thresholdDb = 0.0f; }},
      {"threshold 15", [](SmootherSettings& s) { s.nodes[0].thresholdDb = 15.0f; },
       [](SmootherSettings& s) { s.nodes[0].thresholdDb = 12.0f; }},
      {"q 0", [](SmootherSettings& s) { s.nodes[0].q = 0.0f; }, [](SmootherSettings& s) { s.nodes[0].q = 0.05f; }},
      {"frequency 0", [](SmootherSettings& s) { s.nodes[0].freqHz = 0.0f; }, [](SmootherSettings& s) { s.nodes[0].freqHz = 1.0f; }},
      {"node depth NaN", [](SmootherSettings& s) { s.nodes[0].depth = std::numeric_limits<float>::quiet_NaN(); },
       [](SmootherSettings& s) { s.nodes[0].depth = 1.0f; }},
      {"node frequency inf", [](SmootherSettings& s) { s.nodes[0].freqHz = std::numeric_limits<float>::infinity(); },
       [](SmootherSettings& s) { s.nodes[0].freqHz = 100.0f; }},
  };
  const Channels x = ToneAndNoise(2, 8000, 1000.0, 0.3, 0.01);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SmootherSettings given = OneNodeCutting(1000.0f), equivalent = OneNodeCutting(1000.0f);
    // Both start from depth 0.8, so the depth 3 case clamping to 1 is a real change from the
    // starting value.
    given.depth = equivalent.depth = 0.8f;
    c.given(given);
    c.equivalent(equivalent);
    const Channels a = Process(*MakeSmoother(given), x, 256);
    const Channels b = Process(*MakeSmoother(equivalent), x, 256);
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(FirstDifference(a[ch], b[ch]), -1);
  }
}

TEST(SmootherSettingsChanges, NewRateRebuildsEvenUnchangedSettings) {
  // The signal is made at 96 kHz. The processor is prepared at 44.1 kHz, re-prepared at 96 kHz,
  // and given the same settings again, which must still rebuild everything for the new rate.
  const Channels x = ToneAndNoise(2, 12000, 1000.0, 0.3, 0.01, 96000.0);
  const SmootherSettings s = OneNodeCutting(1000.0f);
  auto smoother = MakeSmoother(s, 44100.0);
  smoother->Prepare(96000.0);
  smoother->SetSettings(s);
  const Channels a = Process(*smoother, x, 256);
  const Channels b = Process(*MakeSmoother(s, 96000.0), x, 256);
  for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(FirstDifference(a[ch], b[ch]), -1);
}

TEST(SmootherAnalyser, AccessorsFollowTheHopCycle) {
  const Channels x = ToneAndNoise(2, 48000, 1000.0, 0.3, 0.01);
  auto smoother = MakeSmoother(OneNodeCutting(1000.0f));
  EXPECT_TRUE(smoother->IsKernelIdentity());
  Process(*smoother, Channels{std::vector<double>(x[0].begin(), x[0].begin() + 159),
                              std::vector<double>(x[1].begin(), x[1].begin() + 159)},
          256);
  EXPECT_EQ(smoother->GetHopCount(), 0u);  // the first cuts come at frame 159
  Process(*smoother, x, 256);
  const std::uint64_t hops = smoother->GetHopCount();
  // Cuts run at frames 159, 159 + 128, ... after a reset.
  const auto cutsIn = [](int frames) { return static_cast<std::uint64_t>((frames - 160) / 128 + 1); };
  EXPECT_EQ(hops, cutsIn(159 + 48000));
  EXPECT_FALSE(smoother->IsKernelIdentity());

  // The tone stands far above its neighbourhood; bin 0 has no flanks.
  const float* excess = smoother->GetExcessDb();
  // 1000 * 2048 / 48000 = 42.67, so the tone sits nearest bin 43.
  const int toneBin = static_cast<int>(std::lround(1000.0 * 2048 / 48000));
  EXPECT_GT(excess[toneBin], 20.0f);
  EXPECT_EQ(excess[0], 0.0f);

  // Reset clears the excess and the kernel but keeps counting hops.
  smoother->Reset();
  EXPECT_TRUE(smoother->IsKernelIdentity());
  // The excess pointer taken before Reset still reads the processor's storage, which Reset zeroes
  // in place.
  for (int k = 0; k < 1025; ++k) ASSERT_EQ(excess[k], 0.0f);
  const float* kernel = smoother->GetKernel();
  // The identity kernel has 1 on tap 511, the newest sample, and 0 elsewhere.
  EXPECT_EQ(kernel[511], 1.0f);
  EXPECT_EQ(kernel[0], 0.0f);
  Process(*smoother, x, 256);
  EXPECT_EQ(smoother->GetHopCount(), hops + cutsIn(48000));
}

TEST(SmootherAnalyser, DepthZeroAfterCuttingFadesBackToTheDrySignal) {
  const Channels x = ToneAndNoise(2, 48000 * 4, 1000.0, 0.3, 0.01);
  auto smoother = MakeSmoother(OneNodeCutting(1000.0f));
  // One second of cutting, then three seconds at depth 0. The last half second must be the
  // float-rounded input exactly.
  const Channels cutting = Process(*smoother, Channels{std::vector<double>(x[0].begin(), x[0].begin() + 48000),
                                                       std::vector<double>(x[1].begin(), x[1].begin() + 48000)},
                                   256);
  ASSERT_FALSE(smoother->IsKernelIdentity());
  SmootherSettings released = OneNodeCutting(1000.0f);
  released.depth = 0.0f;
  smoother->SetSettings(released);
  const Channels rest = Process(*smoother, Channels{std::vector<double>(x[0].begin() + 48000, x[0].end()),
                                                    std::vector<double>(x[1].begin() + 48000, x[1].end())},
                                256);
  // The cut releases below 0.01 dB, the identity fades in, and the output is the input again.
  EXPECT_TRUE(smoother->IsKernelIdentity());
  const int tail = 24000;
  const std::vector<double> inTail(x[0].end() - tail, x[0].end()), outTail(rest[0].end() - tail, rest[0].end());
  EXPECT_EQ(FirstDifferenceFromRounded(outTail, inTail), -1);
}

}  // namespace
