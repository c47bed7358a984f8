/*
 * Checks that BuildAnalyzerBands maps each log-spaced analyzer band to a first and last bin of a
 * 2048-point spectrum. It checks a fixed table at 48 kHz, and bands that stay ordered and inside
 * bins 1 to 1024 at rates from 1 Hz to 1e12. It also checks that a zero, negative or non-finite
 * rate gives the 48 kHz table.
 */
#include "src/dsp/smoother/analyzer_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ulvaren::plugin {
namespace {

TEST(AnalyzerBands, TableAt48kHz) {
  const AnalyzerBands bands = BuildAnalyzerBands(48000.0);
  struct Case {
    int band, first, last;
  };
  // Low bands are narrower than one 23.4375 Hz bin, so bands 0 and 17 both fall on bin 1. Band
  // 205, centred at 20 * 1000 = 20000 Hz (about bin 853), spans bins 839 to 867.
  constexpr Case kCases[] = {{0, 1, 1}, {17, 1, 1}, {100, 24, 24}, {150, 131, 135}, {205, 839, 867}};
  for (const auto& c : kCases) {
    EXPECT_EQ(bands.firstBin[c.band], c.first) << "band " << c.band;
    EXPECT_EQ(bands.lastBin[c.band], c.last) << "band " << c.band;
  }
  // The first 18 bands all begin at bin 1; the 19th moves on.
  for (int i = 0; i < 18; ++i) EXPECT_EQ(bands.firstBin[i], 1) << i;
  EXPECT_GT(bands.firstBin[18], 1);
}

TEST(AnalyzerBands, EveryRateGivesOrderedBandsInsideTheSpectrum) {
  for (double rate : {1.0, 8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0, 1e12}) {
    SCOPED_TRACE(rate);
    const AnalyzerBands bands = BuildAnalyzerBands(rate);
    // For example, 48000 / 2048 = 23.4375 Hz per bin, so bin 1024 is the Nyquist frequency.
    const double binHz = rate / 2048.0;
    for (int i = 0; i < kAnalyzerBandCount; ++i) {
      ASSERT_GE(bands.firstBin[i], 1);
      ASSERT_LE(bands.firstBin[i], bands.lastBin[i]);
      ASSERT_LE(bands.lastBin[i], 1024);
      if (i > 0) {
        ASSERT_GE(bands.firstBin[i], bands.firstBin[i - 1]);
      }
      // Where the band's centre lies inside the spectrum and bins are narrower than the band,
      // its bins are around the centre.
      const double centreHz = 20.0 * std::pow(1000.0, i / 205.0);
      // The position is checked only where it is meaningful. At 48 kHz band 0 (20 Hz) is skipped,
      // because a 23.4 Hz bin is wider than half of 20 Hz.
      if (centreHz / binHz < 1000.0 && binHz < 0.5 * centreHz) {
        // The band may miss its centre by half a bin on either side plus 2 %.
        EXPECT_LE((bands.firstBin[i] - 0.5) * binHz, centreHz * 1.02) << i;
        EXPECT_GE((bands.lastBin[i] + 0.5) * binHz, centreHz * 0.98) << i;
      }
    }
  }
}

TEST(AnalyzerBands, RatesThatAreNotPositiveNumbersCountAs48kHz) {
  const AnalyzerBands reference = BuildAnalyzerBands(48000.0);
  for (double rate : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    const AnalyzerBands bands = BuildAnalyzerBands(rate);
    EXPECT_EQ(bands.firstBin, reference.firstBin) << rate;
    EXPECT_EQ(bands.lastBin, reference.lastBin) << rate;
  }
}

}  // namespace
}  // namespace ulvaren::plugin
