#include "src/dsp/smoother/analyzer_bands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFallbackSampleRate = 48000.0;
constexpr double kFftSize = 2048.0;
constexpr double kLowestHz = 20.0;
constexpr double kSpan = 1000.0;  // 20 Hz .. 20 kHz
constexpr double kLastBand = kAnalyzerBandCount - 1;

// round(hz / binWidth), halves away from zero, limited to lo..hi before it becomes an integer.
double BinOf(double hz, double binWidth, double lo, double hi) { return std::clamp(std::round(hz / binWidth), lo, hi); }

}  // namespace

AnalyzerBands BuildAnalyzerBands(double sampleRate) {
  const double rate = (std::isfinite(sampleRate) && sampleRate > 0.0) ? sampleRate : kFallbackSampleRate;
  const double binWidth = rate / kFftSize;
  AnalyzerBands bands;
  for (int i = 0; i < kAnalyzerBandCount; ++i) {
    const double lowHz = kLowestHz * std::pow(kSpan, (i - 0.5) / kLastBand);
    const double highHz = kLowestHz * std::pow(kSpan, (i + 0.5) / kLastBand);
    const double first = BinOf(lowHz, binWidth, 1.0, kAnalyzerLastBin);
    // One below the next band's first bin, but never below this band's own first bin.
    const double last = std::clamp(BinOf(highHz, binWidth, 0.0, kAnalyzerLastBin + 1.0) - 1.0, first,
                                   static_cast<double>(kAnalyzerLastBin));
    bands.firstBin[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(first);
    bands.lastBin[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(last);
  }
  return bands;
}

