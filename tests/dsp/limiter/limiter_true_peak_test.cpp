// The 4x true-peak estimator: the shape of its three interpolators, and its accuracy against the
// independent reference meter.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "src/dsp/limiter/limiter_true_peak.h"
#include "tests/dsp/limiter/limiter_test_support.h"
#include "tests/support/true_peak_meter.h"

namespace {

using namespace limiter_test;

TEST(TruePeakFilters, HaveUnityGainAtDcAndMirroredPhases) {
  const TruePeakFilters filters = DesignTruePeakFilters();
  for (int j = 0; j < kTruePeakPhaseCount; ++j) {
    double sum = 0.0;
    for (float tap : filters[j]) sum += tap;
    EXPECT_NEAR(sum, 1.0, 1e-6) << "phase " << j + 1;
  }
  for (int m = 0; m < kTruePeakTapCount; ++m) {
    EXPECT_NEAR(filters[1][m], filters[1][31 - m], 1e-6) << "phase 2 is symmetric, tap " << m;
    EXPECT_NEAR(filters[0][m], filters[2][31 - m], 1e-6) << "phases 1 and 3 mirror each other, tap " << m;
  }
  struct Case {
    int phase, tap;
    double value;
  };
  const Case kLargestTaps[] = {{1, 15, 0.8984}, {1, 16, 0.2995}, {2, 15, 0.6349},
                               {2, 16, 0.6349}, {3, 15, 0.2995}, {3, 16, 0.8984}};
  for (const Case& c : kLargestTaps)
    EXPECT_NEAR(filters[c.phase - 1][c.tap], c.value, 5e-5) << "phase " << c.phase << " tap " << c.tap;
}

TEST(TruePeakHistory, KeepsTheLastThirtyTwoValuesOldestFirst) {
  TruePeakHistory history;
  for (int v = 1; v <= 75; ++v) {
    history.Push(static_cast<float>(v));
    const float* window = history.Window();
    for (int k = 0; k < kTruePeakTapCount; ++k)
      ASSERT_EQ(window[k], std::max(0, v - 31 + k)) << "after " << v << " values, position " << k;
  }
}

// The largest estimate over frames [begin, end) of a stereo signal; each estimate stands 16
// samples behind the newest input.
double MaximumEstimate(const Stereo& in, int begin, int end) {
  const TruePeakFilters filters = DesignTruePeakFilters();
  TruePeakHistory histories[2];
  float phaseState[2] = {};
  double peak = 0.0;
  for (int i = 0; i < in.Frames(); ++i) {
    for (int c = 0; c < 2; ++c) histories[c].Push(static_cast<float>(in.ch[c][i]));
    const float estimate = EstimateTruePeak(filters, histories, 2, phaseState);
    if (i - 16 >= begin && i - 16 < end) peak = std::max(peak, static_cast<double>(estimate));
  }
  return peak;
}

TEST(TruePeakEstimate, AgreesWithTheReferenceMeterWithinThreeHundredthsOfADecibel) {
  constexpr int kFrames = 9600;
  constexpr int kBegin = 200, kEnd = kFrames - 200;
  struct Case {
    std::string name;
    Stereo in;
  };
  std::vector<Case> cases;
  for (double hz : {50.0, 997.0, 5000.0, 9000.0, 12000.0, 15000.0, 17500.0, 19000.0, 20000.0})
    for (double phase : {0.0, 0.4, 1.1})
      cases.push_back({std::to_string(hz) + " Hz, phase " + std::to_string(phase),
                       Stereo{{Sine(kFrames, hz, 0.5, phase), Sine(kFrames, hz, 0.25, phase + 2.0)}}});
  cases.push_back({"fs/4 at 45 degrees", Spread(Sine(kFrames, kRate / 4, 1.0, std::numbers::pi / 4))});
  for (unsigned seed : {11u, 12u, 13u})
    cases.push_back({"band-limited noise, seed " + std::to_string(seed),
                     Stereo{{BandLimitedNoise(kFrames, 0.9, seed), BandLimitedNoise(kFrames, 0.7, seed + 10)}}});

  for (const Case& c : cases) {
    double reference = 0.0;
    for (int ch = 0; ch < 2; ++ch)
      reference = std::max(reference, ulvaren::testing::TruePeak(ToFloat(c.in.ch[ch]), kBegin, kEnd));
    EXPECT_NEAR(ulvaren::testing::ToDb(MaximumEstimate(c.in, kBegin, kEnd)), ulvaren::testing::ToDb(reference), 0.03)
        << c.name;
  }
}

}  // namespace
