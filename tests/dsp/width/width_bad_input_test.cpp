#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "src/dsp/width/width_processor.h"
#include "tests/dsp/width/width_test_support.h"

namespace {

using namespace width_test;

constexpr double kRate = 48000.0;
constexpr int kSecond = 48000;

// A damaged input sample (not a number, or beyond 1e15, about +300 dBFS) is read as silence: from
// its frame on, the output is exactly that of a silent frame in its place, and the network, the
// high-pass and the detector carry nothing of it on.
TEST(WidthBadInput, DamagedFrameActsLikeSilence) {
  struct Case {
    std::string name;
    double left, right;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  const Case kCases[] = {
      {"both NaN", nan, nan},
      {"left NaN", nan, 0.2},
      {"right infinite", 0.1, inf},
      {"opposite infinities", inf, -inf},
      {"sum overflows", 1e308, 1e308},
      {"mid beyond single precision", 1e300, 1e300},
      {"side beyond single precision", 1e300, -1e300},
      {"beyond 1e15, opposite signs", 1e30, -1e30},
  };
  struct Setup {
    std::string name;
    WidthSettings settings;
    int at;  // frame of the damage
  };
  const Setup kSetups[] = {
      {"network running", {1.0f, kWidthModeMono}, 1000},
      {"detector idle", {1.0f, kWidthModeAuto}, 0},
      {"detector listening", {1.0f, kWidthModeAuto}, 1000},
      {"detector decided", {1.0f, kWidthModeAuto}, kSecond},
  };
  const Stereo clean = DualMono(2 * kSecond, 9);
  for (const Setup& s : kSetups)
    for (const Case& c : kCases) {
      SCOPED_TRACE(s.name + ", " + c.name);
      Stereo damaged = clean, zeroed = clean;
      // Where only one side is damaged, the other keeps its sample, as in the reference.
      const auto silent = [](double x) { return std::isfinite(x) && std::fabs(x) <= 1e15 ? x : 0.0; };
      damaged.left[s.at] = c.left;
      damaged.right[s.at] = c.right;
      zeroed.left[s.at] = silent(c.left);
      zeroed.right[s.at] = silent(c.right);
      auto a = MakeProcessor(kRate, s.settings);
      auto b = MakeProcessor(kRate, s.settings);
      const Stereo outA = Process(*a, damaged);
      const Stereo outB = Process(*b, zeroed);
      EXPECT_TRUE(BitwiseEqual(outA, outB, 0, clean.Frames()));
      EXPECT_EQ(a->GetDetectorDecision(), b->GetDetectorDecision());
    }
}

TEST(WidthBadInput, OverflowingNetworkRecoversAndStaysFinite) {
  // Sustained mid this close to the single-precision limit overflows the all-pass rings.
  const int at = kSecond / 2, burst = 4000;
  const Stereo clean = DualMono(4 * kSecond, 4);
  Stereo loud = clean, quiet = clean;
  for (int i = at; i < at + burst; ++i) {
    loud.left[i] = loud.right[i] = 3e38;
    quiet.left[i] = quiet.right[i] = 0.0;
  }
  for (int mode : {kWidthModeMono, kWidthModeAuto}) {
    SCOPED_TRACE(mode);
    auto a = MakeProcessor(kRate, {1.0f, mode});
    auto b = MakeProcessor(kRate, {1.0f, mode});
    const Stereo outA = Process(*a, loud);
    const Stereo outB = Process(*b, quiet);
    for (int i = 0; i < clean.Frames(); ++i)
      ASSERT_TRUE(std::isfinite(outA.left[i]) && std::isfinite(outA.right[i])) << "frame " << i;
    double worst = 0;
    for (int i = 3 * kSecond; i < clean.Frames(); ++i)
      worst = std::max({worst, std::fabs(outA.left[i] - outB.left[i]), std::fabs(outA.right[i] - outB.right[i])});
    EXPECT_LT(worst, 1e-6);
  }
}

}  // namespace
