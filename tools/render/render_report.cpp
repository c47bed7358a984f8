/*
 * Measures levels and draws what a render shows its user: PeakMeter folds sample blocks into a
 * running peak and a count of non-finite samples, DbfsText turns a linear level into text,
 * ProgressLine redraws a percentage in place, and PrintSummary writes the closing lines. Update
 * takes the frames done so far, and Finish should run before the summary goes to the same
 * terminal.
 */
#include "tools/render/render_report.h"

#include <algorithm>
#include <cmath>

namespace ulvaren::tools {

void PeakMeter::Add(const float* samples, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    const double x = samples[i];
    // NaN and infinities are only counted, so they can never become the peak.
    if (!std::isfinite(x)) {
      ++mNonFinite;
    } else if (std::fabs(x) > mPeak) {
      mPeak = std::fabs(x);
    }
  }
}

std::string DbfsText(double linear) {
  // The negated test also sends NaN and negative input to "-inf dBFS"; 0.5 gives 20·log10(0.5) ≈
  // -6.02.
  if (!(linear > 0.0)) return "-inf dBFS";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f dBFS", 20.0 * std::log10(linear));
  return text;
}

ProgressLine::ProgressLine(std::FILE* stream, bool enabled, std::int64_t totalFrames)
    : mStream(stream), mEnabled(enabled && totalFrames > 0), mTotal(totalFrames) {}

void ProgressLine::Update(std::int64_t doneFrames) {
  if (!mEnabled) return;
  // Integer division truncates, so 999 of 1000 frames shows 99; mTotal is positive whenever
  // enabled, so this never divides by zero.
  const int percent = static_cast<int>(std::min<std::int64_t>(100, doneFrames * 100 / mTotal));
  if (percent == mShown) return;
  mShown = percent;
  std::fprintf(mStream, "\rrendering: %3d%%", percent);
  std::fflush(mStream);
}

void ProgressLine::Finish() {
  // Before the first Update nothing was drawn, so there is nothing to erase.
  if (!mEnabled || mShown < 0) return;
  // Back to the start of the line and erase it, so the summary follows a clean terminal.
  std::fprintf(mStream, "\r\033[K");
  std::fflush(mStream);
  mShown = -1;
}

void PrintSummary(std::FILE* stream, const RenderSummary& s) {
  // A zero rate gives 0 seconds instead of a division by zero.
  const double seconds = s.sampleRateHz > 0 ? double(s.frames) / s.sampleRateHz : 0.0;
  std::fprintf(stream, "plug-in: %s (%s)\n", s.className.c_str(), s.bundle.c_str());
  std::fprintf(stream, "input: %s (%d channel%s, %d Hz, %lld frames, %.2f s)\n", s.input.c_str(), s.channels,
               s.channels == 1 ? "" : "s", s.sampleRateHz, static_cast<long long>(s.frames), seconds);
  std::fprintf(stream, "latency: %u samples\n", s.latencySamples);
  std::fprintf(stream, "input peak: %s\n", DbfsText(s.inputPeak).c_str());
  std::fprintf(stream, "output peak: %s\n", DbfsText(s.outputPeak).c_str());
  if (s.largestReductionDb) {
    std::fprintf(stream, "largest gain reduction: %.2f dB\n", *s.largestReductionDb);
  } else {
    std::fprintf(stream, "largest gain reduction: n/a\n");
  }
  if (s.outputNonFinite > 0)
    std::fprintf(stream, "non-finite output samples: %lld\n", static_cast<long long>(s.outputNonFinite));
  std::fprintf(stream, "output: %s (32-bit float)\n", s.output.c_str());
}

}  // namespace ulvaren::tools
