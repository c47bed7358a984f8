#pragma once
// What a render tells its user: a progress line on a terminal while it runs, and the closing
// summary of levels and latency.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace ulvaren::tools {

// The largest |sample| seen and how many samples were not finite (those count for no peak).
class PeakMeter {
 public:
  void Add(const float* samples, std::int64_t count);
  double Peak() const { return mPeak; }
  std::int64_t NonFinite() const { return mNonFinite; }

 private:
  double mPeak = 0.0;
  std::int64_t mNonFinite = 0;
};

// "-6.02 dBFS"; "-inf dBFS" for silence.
std::string DbfsText(double linear);

// Redraws one line on the stream with the done share, at most once per whole per cent, when
// enabled; Finish clears it.
class ProgressLine {
 public:
  ProgressLine(std::FILE* stream, bool enabled, std::int64_t totalFrames);
  void Update(std::int64_t doneFrames);
  void Finish();

 private:
  std::FILE* mStream;
  bool mEnabled;
  std::int64_t mTotal;
  int mShown = -1;
};

struct RenderSummary {
  std::string className;
  std::filesystem::path bundle;
  std::filesystem::path input;
  std::filesystem::path output;
  int channels = 0;
  int sampleRateHz = 0;
  std::int64_t frames = 0;
  std::uint32_t latencySamples = 0;
  double inputPeak = 0.0;
  double outputPeak = 0.0;
  std::int64_t outputNonFinite = 0;
  // Positive decibels; empty when the plug-in reports none.
  std::optional<double> largestReductionDb;
};

// One "key: value" line per fact, so that scripts can pick them out.
void PrintSummary(std::FILE* stream, const RenderSummary& s);

}  // namespace ulvaren::tools
