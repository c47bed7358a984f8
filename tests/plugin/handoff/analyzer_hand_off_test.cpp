#include "src/plugin/handoff/analyzer_hand_off.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ulvaren::plugin {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A Smoother seen from the hand-off: per-bin excess and a kernel given in tap order.
struct FakeSmoother {
  std::vector<float> excess = std::vector<float>(kExcessBins, 0.0f);
  std::vector<float> storedKernel = std::vector<float>(kKernelTaps, 0.0f);  // reversed, as stored
  std::uint64_t hop = 1;
  bool identity = false;

  void SetTaps(const std::vector<float>& taps) {
    std::fill(storedKernel.begin(), storedKernel.end(), 0.0f);
    for (std::size_t t = 0; t < taps.size(); ++t) storedKernel[kKernelTaps - 1 - t] = taps[t];
  }
  SmootherAnalysisView View() const { return {hop, excess.data(), identity, storedKernel.data()}; }
};

class AnalyzerHandOffTest : public ::testing::Test {
 protected:
  AnalyzerHandOffTest() {
    bands = BuildAnalyzerBands(48000.0);
    handOff.SetBands(bands);
    for (int k = 0; k < kExcessBins; ++k) smoother.excess[k] = 0.01f * k;
  }
  AnalyzerBands bands;
  AnalyzerHandOff handOff;
  FakeSmoother smoother;
};

TEST_F(AnalyzerHandOffTest, SpectrumIsTheLargestExcessOfEachBand) {
  handOff.Update(smoother.View(), true);
  const SmootherAnalyzerReading r = handOff.Read();
  ASSERT_TRUE(r.valid);
  for (int i = 0; i < kAnalyzerBandCount; ++i) EXPECT_EQ(r.spectrum[i], 0.01f * bands.lastBin[i]) << i;
}

TEST_F(AnalyzerHandOffTest, BandWithoutBinsShowsTheFloor) {
  AnalyzerBands odd = bands;
  odd.firstBin[7] = 10;
  odd.lastBin[7] = 9;
  handOff.SetBands(odd);
  smoother.excess.assign(kExcessBins, -150.0f);  // below the floor everywhere
  smoother.excess[10] = 3.0f;
  handOff.Update(smoother.View(), true);
  const SmootherAnalyzerReading r = handOff.Read();
  EXPECT_EQ(r.spectrum[7], kNoBandLevelDb);
  EXPECT_EQ(r.spectrum[0], kNoBandLevelDb);
}

TEST_F(AnalyzerHandOffTest, KernelAttenuation) {
  const float sixDb = static_cast<float>(std::pow(10.0, -6.0 / 20.0));
  struct Case {
    const char* what;
    std::vector<float> taps;
    bool identity;
    double everywhereDb;  // < 0: not constant
  };
  const Case kCases[] = {
      {"flagged identity", {1.0f}, true, 0.0},
      {"unit impulse", {1.0f}, false, 0.0},
      {"constant 6 dB cut", {sixDb}, false, 6.0},
      {"gain above unity reads as no cut", {2.0f}, false, 0.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    smoother.SetTaps(c.taps);
    smoother.identity = c.identity;
    ++smoother.hop;
    handOff.Update(smoother.View(), true);
    const SmootherAnalyzerReading r = handOff.Read();
    for (int i = 0; i < kAnalyzerBandCount; ++i) ASSERT_NEAR(r.attenuation[i], c.everywhereDb, 1e-4) << i;
    EXPECT_NEAR(r.maxAttenuation, c.everywhereDb, 1e-4);
    EXPECT_NEAR(handOff.GetMaxAttenuationDb(), c.everywhereDb, 1e-4);
  }
}

TEST_F(AnalyzerHandOffTest, KernelThatCutsSomeBinsBySixDecibels) {
  // h = 0.75 d[t] + 0.25 d[t - 2]: |H| = 1 at 0 Hz, 0.5 (6.02 dB) at a quarter of the rate.
  smoother.SetTaps({0.75f, 0.0f, 0.25f});
  handOff.Update(smoother.View(), true);
  const SmootherAnalyzerReading r = handOff.Read();
  float largest = 0.0f;
  for (int i = 0; i < kAnalyzerBandCount; ++i) {
    double expected = 0.0;
    for (int k = bands.firstBin[i]; k <= bands.lastBin[i]; ++k) {
      const double w = 2.0 * kPi * k / 2048.0;
      const double re = 0.75 + 0.25 * std::cos(2.0 * w);
      const double im = -0.25 * std::sin(2.0 * w);
      expected = std::max(expected, -10.0 * std::log10(re * re + im * im));
    }
    EXPECT_NEAR(r.attenuation[i], expected, 1e-3) << i;
    largest = std::max(largest, r.attenuation[i]);
  }
  EXPECT_NEAR(r.maxAttenuation, 20.0 * std::log10(2.0), 1e-3);
  EXPECT_NEAR(largest, 6.0, 0.1);  // the band holding bin 512 (12 kHz)
}

TEST_F(AnalyzerHandOffTest, ClosedEditorKeepsTheDisplayButValidityFollowsTheStage) {
  smoother.SetTaps({0.5f});
  handOff.Update(smoother.View(), true);
  const SmootherAnalyzerReading before = handOff.Read();

  // New analysis and a new kernel while the editor is closed: the display keeps the old ones.
  smoother.excess.assign(kExcessBins, 9.0f);
  smoother.SetTaps({1.0f});
  ++smoother.hop;
  handOff.Update(smoother.View(), false);
  SmootherAnalyzerReading r = handOff.Read();
  EXPECT_TRUE(r.valid);
  EXPECT_EQ(r.spectrum, before.spectrum);
  EXPECT_EQ(r.attenuation, before.attenuation);

  // The same hop count again with the editor open: nothing new was analysed, nothing is copied.
  smoother.hop = 1;
  handOff.Update(smoother.View(), true);
  EXPECT_EQ(handOff.Read().spectrum, before.spectrum);

  // A stage that did not run makes the reading invalid, with no attenuation.
  handOff.MarkStale();
  r = handOff.Read();
  EXPECT_FALSE(r.valid);
  EXPECT_EQ(r.maxAttenuation, 0.0f);
  EXPECT_EQ(handOff.GetMaxAttenuationDb(), 0.0f);
  for (float a : r.attenuation) ASSERT_EQ(a, 0.0f);

  // The next new hop with the editor open brings the new data.
  ++smoother.hop;
  handOff.Update(smoother.View(), true);
  r = handOff.Read();
  EXPECT_TRUE(r.valid);
  EXPECT_EQ(r.spectrum[100], 9.0f);
  EXPECT_NEAR(r.maxAttenuation, 0.0f, 1e-5);
}

}  // namespace
}  // namespace ulvaren::plugin
