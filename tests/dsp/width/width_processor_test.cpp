/*
 * Checks WidthProcessor through the width_test helpers: the mid passes through unchanged, the
 * settled side gain and decorrelated-mid strength match a table for each mode and amount, glides
 * follow a 50 ms time constant, and out-of-range settings or sample rates give exactly the output
 * of their clamped values or of 48 kHz. Most tests build a processor at one setting and switch
 * with SetSettings so that a glide runs. They then compare output frames only from the point where
 * the glide has settled, often bitwise against a second processor.
 */
#include "src/dsp/width/width_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/dsp/width/width_test_support.h"

namespace {

using namespace width_test;

constexpr double kRate = 48000.0;
constexpr int kSecond = 48000;
// A glide covers any step to within its snap distance in 0.7 s at 50 ms; one second settles it.
constexpr int kSettled = kSecond;

const int kModes[] = {kWidthModeAuto, kWidthModeStereo, kWidthModeMono};

// The first half is dual mono (zero side), so an AUTO processor hears only mono material before it
// decides at half a second. For example, n = 96000 gives 48000 dual-mono frames followed by 48000
// uncorrelated ones.
Stereo MixedMaterial(int n) {
  Stereo s = DualMono(n / 2, 11);
  s.Append(Uncorrelated(n - n / 2, 12));
  return s;
}

TEST(WidthProcessor, MidPassesUnchangedAtEveryAmountAndMode) {
  const Stereo in = MixedMaterial(2 * kSecond);
  for (int mode : kModes)
    for (float amount : {-1.0f, -0.4f, 0.0f, 0.3f, 1.0f}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " amount " + std::to_string(amount));
      // Starting from the opposite end keeps both glides moving through the first second.
      auto p = MakeProcessor(kRate, {-amount, mode});
      p->SetSettings({amount, mode});
      const Stereo out = Process(*p, in);
      double worst = 0;
      // Tracks the largest mid deviation over every frame, glides included; 1e-15 allows rounding
      // but no mid gain or decorrelation leaking into the mid.
      for (int i = 0; i < in.Frames(); ++i) worst = std::max(worst, std::fabs(out.Mid(i) - in.Mid(i)));
      EXPECT_LT(worst, 1e-15);
    }
}

TEST(WidthProcessor, SettledAmountZeroIsIdentityAndMinusOneIsMid) {
  const Stereo in = MixedMaterial(kSettled + kSecond / 4);
  for (int mode : kModes)
    for (float from : {-1.0f, 0.5f, 1.0f}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " from " + std::to_string(from));
      auto zero = MakeProcessor(kRate, {from, mode});
      zero->SetSettings({0.0f, mode});
      const Stereo same = Process(*zero, in);
      // Comparison starts at kSettled, so the glide from `from` down to 0 is excluded but
      // everything after must be bit-exact.
      EXPECT_TRUE(BitwiseEqual(same, in, kSettled, in.Frames()));

      auto narrow = MakeProcessor(kRate, {from, mode});
      narrow->SetSettings({-1.0f, mode});
      const Stereo mono = Process(*narrow, in);
      // At amount -1 both channels must equal the input mid, which needs side gain 0 and no
      // decorrelation added.
      for (int i = kSettled; i < in.Frames(); ++i) {
        ASSERT_NEAR(mono.left[i], in.Mid(i), 1e-15) << "frame " << i;
        ASSERT_NEAR(mono.right[i], in.Mid(i), 1e-15) << "frame " << i;
      }
    }
}

// Fits out side = g * in side + c * reference decorrelation over the settled frames (least squares).
struct Fit {
  double sideGain, decorrelation;
};
// Least squares for two unknowns by Cramer's rule on the normal equations, summed from `from` to
// the end. When the input side is all zero (dual mono), only the decorrelation term is solvable,
// as yo / yy, and the gain comes back NaN to match the table.
Fit FitSide(const Stereo& in, const Stereo& out, const std::vector<double>& y, int from) {
  double ss = 0, sy = 0, yy = 0, so = 0, yo = 0;
  for (int i = from; i < in.Frames(); ++i) {
    const double s = in.Side(i), o = out.Side(i);
    ss += s * s;
    sy += s * y[i];
    yy += y[i] * y[i];
    so += s * o;
    yo += y[i] * o;
  }
  if (ss == 0) return {std::nan(""), yo / yy};  // no side to measure a gain on
  const double det = ss * yy - sy * sy;
  return {(so * yy - yo * sy) / det, (yo * ss - so * sy) / det};
}

TEST(WidthProcessor, SettlesOnSideGainAndDecorrelationTargets) {
  enum Material { kMonoMaterial, kStereoMaterial };
  struct Case {
    int mode;
    Material material;
    float amount;
    double sideGain;  // NaN where the material has no side
    double decorrelation;
  };
  const double none = std::nan("");
  // Each amount of 0.5 adds 0.5 to the STEREO side gain and 0.1875 of decorrelation. MONO keeps
  // side gain 1 for positive amounts but decorrelates twice as strongly (0.75 at 1.0). AUTO
  // matches STEREO on uncorrelated material and MONO on dual mono.
  const Case kCases[] = {
      {kWidthModeStereo, kStereoMaterial, -1.0f, 0.0, 0.0},
      {kWidthModeStereo, kStereoMaterial, -0.5f, 0.5, 0.0},
      {kWidthModeStereo, kStereoMaterial, 0.0f, 1.0, 0.0},
      {kWidthModeStereo, kStereoMaterial, 0.5f, 1.5, 0.1875},
      {kWidthModeStereo, kStereoMaterial, 1.0f, 2.0, 0.375},
      {kWidthModeStereo, kMonoMaterial, 1.0f, none, 0.375},
      {kWidthModeMono, kStereoMaterial, -0.5f, 0.5, 0.0},
      {kWidthModeMono, kStereoMaterial, 0.5f, 1.0, 0.375},
      {kWidthModeMono, kStereoMaterial, 1.0f, 1.0, 0.75},
      {kWidthModeAuto, kStereoMaterial, -1.0f, 0.0, 0.0},
      {kWidthModeAuto, kStereoMaterial, 1.0f, 2.0, 0.375},
      {kWidthModeAuto, kMonoMaterial, 0.5f, none, 0.375},
      {kWidthModeAuto, kMonoMaterial, 1.0f, none, 0.75},
  };
  // The AUTO decision falls after half a second; the glides settle within the second after it.
  const int frames = 2 * kSecond, from = 3 * kSecond / 2;
  for (const Case& c : kCases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " material " + std::to_string(c.material) +
                 " amount " + std::to_string(c.amount));
    const Stereo in = c.material == kStereoMaterial ? Uncorrelated(frames, 3) : DualMono(frames, 3);
    // Starting at amount 0 makes every case glide to its target; fitting from 1.5 s skips the
    // decision and the glide.
    auto p = MakeProcessor(kRate, {0.0f, c.mode});
    p->SetSettings({c.amount, c.mode});
    const Stereo out = Process(*p, in);
    std::vector<double> mid(frames);
    for (int i = 0; i < frames; ++i) mid[i] = in.Mid(i);
    const Fit fit = FitSide(in, out, ReferenceDecorrelation(mid, {23, 53, 89, 131}, kRate), from);
    if (std::isnan(c.sideGain))
      EXPECT_TRUE(std::isnan(fit.sideGain));
    else
      EXPECT_NEAR(fit.sideGain, c.sideGain, 1e-9);
    EXPECT_NEAR(fit.decorrelation, c.decorrelation, 1e-5);
  }
}

// Normalised cross-product without mean removal: 1 for identical channels, and NaN (0 / 0) if
// either channel is silent from `from` on.
double Correlation(const Stereo& s, int from) {
  double lr = 0, ll = 0, rr = 0;
  for (int i = from; i < s.Frames(); ++i) {
    lr += s.left[i] * s.right[i];
    ll += s.left[i] * s.left[i];
    rr += s.right[i] * s.right[i];
  }
  return lr / std::sqrt(ll * rr);
}

TEST(WidthProcessor, WidenedDualMonoNoiseReachesTheExpectedCorrelation) {
  const Stereo in = DualMono(6 * kSecond, 21);
  auto p = MakeProcessor(kRate, {0.0f, kWidthModeAuto});
  p->SetSettings({1.0f, kWidthModeAuto});
  const Stereo out = Process(*p, in);
  // L = M + cY, R = M - cY with Y as strong as M and uncorrelated with it.
  const double c = 0.75, expected = (1 - c * c) / (1 + c * c);
  EXPECT_NEAR(Correlation(in, 0), 1.0, 1e-12);
  // Measuring from 2 s skips the AUTO decision and the glide; 0.03 leaves room for estimating from
  // four seconds of noise.
  EXPECT_NEAR(Correlation(out, 2 * kSecond), expected, 0.03);
}

TEST(WidthProcessor, GlidesWithFiftyMillisecondTimeConstant) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    SCOPED_TRACE(rate);
    // One time constant in frames: 2205 at 44.1 kHz, 2400 at 48 kHz, 4800 at 96 kHz.
    const int tau = static_cast<int>(0.05 * rate);
    auto p = MakeProcessor(rate, {0.0f, kWidthModeStereo});
    p->SetSettings({1.0f, kWidthModeStereo});  // side gain 1 -> 2
    // Side only, constant 0.25, with no mid; the empty mid vector is padded with zeros by
    // FromMidSide.
    const Stereo out = Process(*p, FromMidSide({}, std::vector<double>(static_cast<int>(rate), 0.25)));
    auto gain = [&](int i) { return out.Side(i) / 0.25; };
    // Frame i is expected to have taken i + 1 glide steps. After tau steps from 1 toward 2 the
    // remaining gap is e^-1, so the gain is about 1.632.
    EXPECT_NEAR(gain(tau - 1), 2.0 - std::exp(-1.0), 1e-6);
    EXPECT_NEAR(gain(3 * tau - 1), 2.0 - std::exp(-3.0), 1e-6);
    // Exact equality: the glide must snap onto its target rather than approach it forever.
    EXPECT_EQ(gain(out.Frames() - 1), 2.0);
  }
}

TEST(WidthProcessor, OutOfRangeSettingsActAsTheirClampedValues) {
  struct Case {
    WidthSettings given, meant;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // NaN and both infinities map to amount 0, not to a bound. Mode 5 becomes MONO and -3 becomes
  // AUTO.
  const Case kCases[] = {
      {{std::nanf(""), kWidthModeStereo}, {0.0f, kWidthModeStereo}},
      {{inf, kWidthModeStereo}, {0.0f, kWidthModeStereo}},
      {{-inf, kWidthModeMono}, {0.0f, kWidthModeMono}},
      {{1.5f, kWidthModeStereo}, {1.0f, kWidthModeStereo}},
      {{-7.0f, kWidthModeAuto}, {-1.0f, kWidthModeAuto}},
      {{1.0f, 5}, {1.0f, kWidthModeMono}},
      {{1.0f, -3}, {1.0f, kWidthModeAuto}},
  };
  const Stereo in = MixedMaterial(kSecond);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.given.amount) + " / " + std::to_string(c.given.mode));
    // Both start from the same state, so the clamped and the given setting launch identical
    // glides.
    auto given = MakeProcessor(kRate, {0.5f, kWidthModeStereo});
    auto meant = MakeProcessor(kRate, {0.5f, kWidthModeStereo});
    given->SetSettings(c.given);
    meant->SetSettings(c.meant);
    // GetSettings must report the clamped values, not the ones given.
    EXPECT_EQ(given->GetSettings().amount, c.meant.amount);
    EXPECT_EQ(given->GetSettings().mode, c.meant.mode);
    EXPECT_TRUE(BitwiseEqual(Process(*given, in), Process(*meant, in), 0, in.Frames()));
  }
}

TEST(WidthProcessor, UnusableSampleRatesActAsFortyEightKilohertz) {
  const Stereo in = DualMono(kSecond, 5);  // AUTO decides within it: detector, glide and network
  auto reference = MakeProcessor(kRate, {1.0f, kWidthModeAuto});
  const Stereo expected = Process(*reference, in);
  // Zero, negative, NaN and infinite rates must each reproduce the 48 kHz output bit for bit and
  // still decide mono.
  for (double rate : {0.0, -44100.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(rate);
    auto p = MakeProcessor(rate, {1.0f, kWidthModeAuto});
    EXPECT_TRUE(BitwiseEqual(Process(*p, in), expected, 0, in.Frames()));
    EXPECT_EQ(p->GetDetectorDecision(), kWidthModeMono);
  }
}

TEST(WidthProcessor, NothingHappensForEmptyBlocks) {
  auto p = MakeProcessor(kRate, {1.0f, kWidthModeAuto});
  auto q = MakeProcessor(kRate, {1.0f, kWidthModeAuto});
  double l = 0.3, r = -0.2;
  double* channels[2] = {&l, &r};
  // Zero and negative frame counts must leave the buffers alone. Comparing p with the untouched q
  // afterwards shows the state did not move either.
  p->ProcessBlock(channels, channels, 0);
  p->ProcessBlock(channels, channels, -5);
  EXPECT_EQ(l, 0.3);
  EXPECT_EQ(r, -0.2);
  const Stereo in = DualMono(kSecond / 4, 8);
  EXPECT_TRUE(BitwiseEqual(Process(*p, in), Process(*q, in), 0, in.Frames()));
}

TEST(WidthProcessor, SeparateOutputsMatchInPlaceProcessing) {
  const Stereo in = MixedMaterial(kSecond / 2);
  auto inPlace = MakeProcessor(kRate, {1.0f, kWidthModeAuto});
  auto apart = MakeProcessor(kRate, {1.0f, kWidthModeAuto});
  Stereo out(in.Frames());
  // Input stays const while output goes to separate buffers, all in one 24000-frame call. Matching
  // the in-place run in 256-frame blocks also shows the block size does not change the output.
  const double* ins[2] = {in.left.data(), in.right.data()};
  double* outs[2] = {out.left.data(), out.right.data()};
  apart->ProcessBlock(ins, outs, in.Frames());
  EXPECT_TRUE(BitwiseEqual(out, Process(*inPlace, in), 0, in.Frames()));
}

}  // namespace
