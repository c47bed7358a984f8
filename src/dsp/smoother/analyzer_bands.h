#pragma once
// The 206 display bands of the analyser: band i is centred on 20 * 1000^(i / 205) Hz, from 20 Hz
// to 20 kHz on a logarithmic axis, and covers an inclusive range of 2048-point FFT bins.

#include <array>
#include <cstdint>

inline constexpr int kAnalyzerBandCount = 206;
// Bins of the 2048-point FFT: 0 .. 1024; band ranges stay within 1 .. 1024.
inline constexpr int kAnalyzerLastBin = 1024;

struct AnalyzerBands {
  std::array<std::int32_t, kAnalyzerBandCount> firstBin{};
  std::array<std::int32_t, kAnalyzerBandCount> lastBin{};
};

// The table for a sample rate; a rate that is not a positive number counts as 48000. Allocates
// nothing; the plug-in builds it when it prepares for a rate.
AnalyzerBands BuildAnalyzerBands(double sampleRate);

