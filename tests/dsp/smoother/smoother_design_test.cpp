/*
 * Feeds SmootherFilterDesign a per-bin cut in dB and a per-bin smoothing radius, then reads back
 * both the kernel and the smoothed cut. A constant cut must give a single scaled tap. A 6 dB band
 * cut must give those gains, with nearly all its energy in the first taps. Triangular smoothing of
 * one bin must repeat the end bins at 0 and 1024. A non-finite cut must give the identity kernel.
 */
#include "src/dsp/smoother/smoother_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Designed {
  std::vector<float> taps;  // in tap order: taps[0] multiplies the newest sample
  std::vector<float> smoothed;
};

// Every bin gets the same radius. BuildKernel fills the kernel oldest-sample first, so it is
// reversed here to put the newest-sample tap at index 0.
Designed Design(const std::vector<float>& cut, int radius = 2) {
  auto design = std::make_unique<SmootherFilterDesign>();
  const std::vector<std::int32_t> radii(kSmootherBins, radius);
  design->Design(cut.data(), radii.data());
  std::vector<float> kernel(kSmootherTaps);
  design->BuildKernel(kernel.data());
  Designed d;
  d.taps.assign(kernel.rbegin(), kernel.rend());
  d.smoothed.assign(design->SmoothedCut(), design->SmoothedCut() + kSmootherBins);
  return d;
}

// Gain in dB of the taps at long-analysis bin k, by the DFT's definition in double.
double GainDb(const std::vector<float>& taps, int k) {
  std::complex<double> sum = 0;
  // The taps are zero-padded to a 2048-point DFT, so k indexes the same bins as the long analysis
  // and the cut vector.
  for (int t = 0; t < kSmootherTaps; ++t) sum += double(taps[t]) * std::polar(1.0, -2 * std::numbers::pi * k * t / 2048.0);
  return 20 * std::log10(std::abs(sum));
}

TEST(SmootherDesign, ConstantCutIsAScaledImpulse) {
  for (float d : {0.0f, 0.5f, 6.0f, 20.0f}) {
    SCOPED_TRACE("cut " + std::to_string(d));
    const Designed x = Design(std::vector<float>(kSmootherBins, d));
    // A cut of d dB gives 10^(-d/20): 6 dB gives about 0.501 and 20 dB gives 0.1.
    EXPECT_NEAR(x.taps[0], std::pow(10.0, -d / 20.0), 1e-5);
    for (int t = 1; t < kSmootherTaps; ++t) ASSERT_NEAR(x.taps[t], 0.0f, 1e-5) << t;
  }
}

TEST(SmootherDesign, BandCutIsRealisedWithMinimumPhase) {
  std::vector<float> cut(kSmootherBins, 0.0f);
  for (int k = 200; k <= 400; ++k) cut[k] = 6.0f;
  const Designed x = Design(cut);
  struct Case {
    int bin;
    double gainDb;
  };
  // Bins 250 and 300 lie inside the 200..400 plateau. Bins 50, 700 and 1000 lie well outside it,
  // beyond the smoothing radius of 2.
  for (const Case& c : {Case{50, 0.0}, Case{300, -6.0}, Case{250, -6.0}, Case{700, 0.0}, Case{1000, 0.0}})
    EXPECT_NEAR(GainDb(x.taps, c.bin), c.gainDb, 0.3) << "bin " << c.bin;
  // Minimum phase: the energy comes first.
  double early = 0, total = 0;
  for (int t = 0; t < kSmootherTaps; ++t) {
    total += double(x.taps[t]) * x.taps[t];
    if (t < 64) early += double(x.taps[t]) * x.taps[t];
  }
  EXPECT_GT(early / total, 0.95);
}

TEST(SmootherDesign, TriangularSmoothingRepeatsTheEnds) {
  struct Case {
    int radius, bin;
    float value;
    std::vector<std::pair<int, float>> expected;  // bin, smoothed cut
  };
  // With radius r the weights are 1..r+1..1, summing to (r+1)^2. Radius 2 spreads 9 as 1,2,3,2,1.
  // At bin 0 the positions -2 and -1 repeat bin 0, so bin 0 gets 1+2+3 = 6, bin 1 gets 1+2 = 3,
  // and bin 2 gets 1. At bin 1024 with radius 3, bin 1024 gets 4+3+2+1 = 10.
  const Case kCases[] = {
      {2, 500, 9.0f, {{497, 0.0f}, {498, 1.0f}, {499, 2.0f}, {500, 3.0f}, {501, 2.0f}, {502, 1.0f}, {503, 0.0f}}},
      {2, 0, 9.0f, {{0, 6.0f}, {1, 3.0f}, {2, 1.0f}, {3, 0.0f}}},
      {3, 1024, 16.0f, {{1024, 10.0f}, {1023, 6.0f}, {1021, 1.0f}, {1020, 0.0f}}},
      {4, 900, 25.0f, {{900, 5.0f}, {903, 2.0f}, {904, 1.0f}, {905, 0.0f}}},
  };
  for (const Case& c : kCases) {
    std::vector<float> cut(kSmootherBins, 0.0f);
    cut[c.bin] = c.value;
    const Designed x = Design(cut, c.radius);
    for (const auto& [bin, value] : c.expected) EXPECT_FLOAT_EQ(x.smoothed[bin], value) << "bin " << bin;
  }
}

// A single infinite bin must make the whole kernel exactly the identity: 1 on the newest tap, 0
// elsewhere.
TEST(SmootherDesign, NonFiniteTapsGiveTheIdentity) {
  std::vector<float> cut(kSmootherBins, 3.0f);
  cut[100] = std::numeric_limits<float>::infinity();
  const Designed x = Design(cut);
  EXPECT_EQ(x.taps[0], 1.0f);
  for (int t = 1; t < kSmootherTaps; ++t) ASSERT_EQ(x.taps[t], 0.0f) << t;
}

}  // namespace
