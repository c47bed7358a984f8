// The 4x true-peak estimator: the shape of its three interpolators, and its accuracy against the
// independent reference meter.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "src/dsp/limiter/limiter_true_peak.h"
#include "tests/dsp/limiter/limiter_test_support.h"
#include "tests/dsp/simd/simd_paths.h"
#include "tests/support/true_peak_meter.h"

namespace {

using namespace limiter_test;

TEST(TruePeakFilters, HaveUnityGainAtDcAndMirroredPhases) {
  const TruePeakFilters filters = DesignTruePeakFilters();
  // Unity gain at DC means that a constant input comes out as the same constant at every
  // interpolated position.
  for (int j = 0; j < kTruePeakPhaseCount; ++j) {
    double sum = 0.0;
    for (float tap : filters[j]) sum += tap;
    EXPECT_NEAR(sum, 1.0, 1e-6) << "phase " << j + 1;
  }
  for (int m = 0; m < kTruePeakTapCount; ++m) {
    // Index 31 - m reflects tap m across the 32-tap window, so phase 2 must be symmetric and
    // phases 1 and 3 must be each other's reverse.
    EXPECT_NEAR(filters[1][m], filters[1][31 - m], 1e-6) << "phase 2 is symmetric, tap " << m;
    EXPECT_NEAR(filters[0][m], filters[2][31 - m], 1e-6) << "phases 1 and 3 mirror each other, tap " << m;
  }
  struct Case {
    int phase, tap;
    double value;
  };
  // The largest taps sit at 15 and 16 in the middle of the window: phase 1 leans on tap 15, phase
  // 3 on tap 16, and phase 2 weights both equally.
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
  // Starts at zero, so the first estimate of each channel sees a zero as its earliest neighbour.
  float phaseState[2] = {};
  double peak = 0.0;
  for (int i = 0; i < in.Frames(); ++i) {
    for (int c = 0; c < 2; ++c) histories[c].Push(static_cast<float>(in.ch[c][i]));
    const float estimate = EstimateTruePeak(filters, histories, 2, phaseState);
    // At frame i the window ends at sample i, so its middle points w[15] and w[16] are samples i -
    // 16 and i - 15. Shifting by 16 lines the estimates up with the reference meter's frame range.
    if (i - 16 >= begin && i - 16 < end) peak = std::max(peak, static_cast<double>(estimate));
  }
  return peak;
}

TEST(TruePeakEstimate, AgreesWithTheReferenceMeterWithinThreeHundredthsOfADecibel) {
  constexpr int kFrames = 9600;
  // Leaves out 200 frames at each end, including the start where the history still holds zeros.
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
  // A quarter-rate sine at 45 degrees has every sample at plus or minus 0.7071, while its true
  // peak is 1.0. This is the largest gap the interpolation must close.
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

// The estimate as its definition reads, one value at a time: each phase summed in four interleaved
// groups of taps, (0 + 2) + (1 + 3), and the parabola through each middle point and its neighbours.
float PlainEstimate(const TruePeakFilters& filters, const float* const* windows, int channels, float* phaseState) {
  float result = 0.0f;
  for (int c = 0; c < channels; ++c) {
    const float* w = windows[c];
    float phase[kTruePeakPhaseCount];
    for (int j = 0; j < kTruePeakPhaseCount; ++j) {
      float group[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      // Tap m goes into group m % 4, so group 0 sums taps 0, 4, 8 and so on. The order is fixed
      // because float addition is not associative and the test compares bits.
      for (int m = 0; m < kTruePeakTapCount; ++m) group[m % 4] += filters[j][m] * w[m];
      phase[j] = (group[0] + group[2]) + (group[1] + group[3]);
    }
    // The points are in time order. phaseState holds the previous frame's phase 3, which lies just
    // before the current w[15] because the window has moved by one sample.
    const float points[6] = {phaseState[c], w[15], phase[0], phase[1], phase[2], w[16]};
    phaseState[c] = phase[2];
    float peaks[4];
    // Only w[15] and the three phases are middle points. w[16] serves as a neighbour here and
    // becomes w[15] on the next frame.
    for (int k = 1; k <= 4; ++k) {
      const float l = points[k - 1], m = points[k], r = points[k + 1];
      const float magnitude = m < 0.0f ? -m : m;
      float candidate = 0.0f;
      // Only a positive local maximum or a negative local minimum gets the parabola; a zero middle
      // point never does.
      const bool extremum = (m > 0.0f && m >= l && m >= r) || (m < 0.0f && m <= l && m <= r);
      const float d = l - 2.0f * m + r;
      // d is zero on flat stretches, and skipping them avoids the division.
      if (extremum && d != 0.0f) {
        // This is the vertex of the parabola through l, m and r. With l = 0.5, m = 1 and r = 0: d
        // = -1.5 and the vertex is 1 - 0.25 / -12 = 1.0208.
        const float vertex = m - (l - r) * (l - r) / (8.0f * d);
        candidate = vertex < 0.0f ? -vertex : vertex;
      }
      peaks[k - 1] = magnitude > candidate ? magnitude : candidate;
    }
    result = std::max(result, std::max(std::max(peaks[0], peaks[1]), std::max(peaks[2], peaks[3])));
  }
  return result;
}

TEST(TruePeakEstimate, RunsAndSingleEstimatesEqualThePlainEstimateBitForBit) {
  struct Case {
    std::string name;
    std::vector<float> left, right;
  };
  constexpr int kFrames = 3000;
  std::vector<Case> cases;
  const auto toFloat = [](const std::vector<double>& x) { return std::vector<float>(x.begin(), x.end()); };
  cases.push_back({"noise", toFloat(WhiteNoise(kFrames, 1.0, 31)), toFloat(WhiteNoise(kFrames, 0.5, 32))});
  cases.push_back({"band-limited noise", toFloat(BandLimitedNoise(kFrames, 0.9, 33)), {}});
  // Lone spikes of both signs, flat stretches (d = 0), zeros of both signs and a square wave.
  std::vector<float> shaped(kFrames, 0.0f), square(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    // Spikes of 1e15 fall every 97 frames and -0.7 every 89 frames. Every third 50-frame stretch
    // is flat at 0.25, and the rest alternates +0 and -0.
    shaped[i] = i % 97 == 5 ? 1e15f : i % 89 == 7 ? -0.7f : (i / 50) % 3 == 1 ? 0.25f : (i % 2 ? -0.0f : 0.0f);
    square[i] = (i / 3) % 2 ? 1.0f : -1.0f;
  }
  cases.push_back({"spikes, flats and signed zeros", shaped, square});

  dsp_test::ForEachSimdPath([&](SimdPath path) {
    const TruePeakFilters filters = DesignTruePeakFilters();
    const auto runTaps = std::make_unique<TruePeakRunTaps>(filters);
    std::mt19937 rng(7);
    // Runs of up to 70 frames fit the 80 estimates.
    std::uniform_int_distribution<int> runLength(1, 70);
    for (const Case& c : cases) {
      const int channels = c.right.empty() ? 1 : 2;
      // Each channel's windows lie in one buffer: 31 values before the first frame, and 15 after
      // the last that the run may read.
      std::vector<float> buffer[2];
      for (int ch = 0; ch < channels; ++ch) {
        const std::vector<float>& x = ch == 0 ? c.left : c.right;
        // The 31 leading zeros make buffer + first the oldest of 32 values, with frame first as
        // the newest.
        buffer[ch].assign(kTruePeakTapCount - 1, 0.0f);
        buffer[ch].insert(buffer[ch].end(), x.begin(), x.end());
        buffer[ch].resize(buffer[ch].size() + 15, 0.0f);
      }
      // All three states start at the same nonzero values, so the carried state matters from the
      // first frame.
      float plainState[2] = {0.3f, -0.2f}, singleState[2] = {0.3f, -0.2f}, runState[2] = {0.3f, -0.2f};
      std::vector<float> estimates(80);
      int mismatches = 0;
      for (int first = 0; first < kFrames;) {
        const int n = std::min(runLength(rng), kFrames - first);
        const float* windows[2] = {buffer[0].data() + first, channels > 1 ? buffer[1].data() + first : nullptr};
        EstimateTruePeakRun(path, *runTaps, windows, channels, n, runState, estimates.data());
        for (int i = 0; i < n; ++i) {
          const float* at[2] = {windows[0] + i, channels > 1 ? windows[1] + i : nullptr};
          const float plain = PlainEstimate(filters, at, channels, plainState);
          const float single = EstimateTruePeakAt(filters, at, channels, singleState);
          // memcmp compares bits, so a -0 against a +0 or a differing NaN still counts as a
          // mismatch.
          if (std::memcmp(&plain, &estimates[i], sizeof plain) != 0 || std::memcmp(&plain, &single, sizeof plain) != 0)
            ++mismatches;
        }
        // Checking the state after every run shows that it carries correctly across run boundaries
        // of any length.
        EXPECT_EQ(std::memcmp(plainState, runState, sizeof(float) * channels), 0) << c.name << " at " << first;
        first += n;
      }
      EXPECT_EQ(mismatches, 0) << c.name;
    }
  });
}

}  // namespace
