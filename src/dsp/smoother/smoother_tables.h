#pragma once
// The Smoother's per-bin tables: those that depend on the sample rate only (built by Prepare) and
// those that the settings shape (built by SetSettings). Bin k of the long analysis stands for
// k * sampleRate / 2048 Hz, bin j of the short analysis for j * sampleRate / 512 Hz.

#include <cstdint>

#include "src/dsp/simd/simd.h"

inline constexpr int kSmootherLongSize = 2048;   // points of the long analysis and of the design
inline constexpr int kSmootherShortSize = 512;   // points of the short analysis
inline constexpr int kSmootherBins = kSmootherLongSize / 2 + 1;
inline constexpr int kSmootherShortBins = kSmootherShortSize / 2 + 1;
inline constexpr int kSmootherHop = 128;         // samples between two analyses
inline constexpr int kSmootherTaps = 512;        // length of the filter kernel
inline constexpr float kSmootherDefaultRate = 48000.0f;

// The rate the tables are built for: one that is not finite, or not above 0 once in single
// precision, counts as 48000.
float SmootherSampleRate(double requested);

struct SmootherRateTables {
  // rate: one already checked by SmootherSampleRate.
  void Build(float rate);

  float sampleRate = kSmootherDefaultRate;
  float powerNorm = 1.0f;       // 1 / sum of the squared long window
  float powerNorm512 = 1.0f;    // 1 / sum of the squared short window
  DSP_ALIGNED float window2048[kSmootherLongSize] = {};
  DSP_ALIGNED float window512[kSmootherShortSize] = {};
  DSP_ALIGNED float log2Freq[kSmootherBins] = {};          // log2 of the bin frequency, at least 0
  DSP_ALIGNED float curveGain[kSmootherBins] = {};         // the fixed frequency curve at each bin
  DSP_ALIGNED float attackTimeScale[kSmootherBins] = {};   // 0.5..3
  DSP_ALIGNED float releaseTimeScale[kSmootherBins] = {};  // 0.5..3
  DSP_ALIGNED float coarseBlend[kSmootherBins] = {};       // weight of the short analysis: 0 to 1500 Hz, 1 from 3000 Hz
  DSP_ALIGNED std::int32_t smoothRadius[kSmootherBins] = {};  // radius of the triangular cut smoothing, 2..4 bins
};

// Neighbourhood bounds of one analysis, as indices into its prefix sums: the left flank covers
// bins leftStart..leftEnd-1, the right flank rightStart..rightEnd-1. All zero until first built.
// 32 bits, the width the cut computation loads them in vectors.
template <int Bins>
struct SmootherNeighbourhood {
  DSP_ALIGNED std::int32_t leftStart[Bins] = {};
  DSP_ALIGNED std::int32_t leftEnd[Bins] = {};
  DSP_ALIGNED std::int32_t rightStart[Bins] = {};
  DSP_ALIGNED std::int32_t rightEnd[Bins] = {};
};

// The tables SetSettings derives from the settings; all zero (nothing cut) until first built.
struct SmootherSettingsTables {
  DSP_ALIGNED float threshold[kSmootherBins] = {};   // threshold curve in dB, -6..12
  DSP_ALIGNED float nodeDepth[kSmootherBins] = {};   // 0..1
  DSP_ALIGNED float attackCoef[kSmootherBins] = {};  // one-pole coefficients for one update per hop
  DSP_ALIGNED float releaseCoef[kSmootherBins] = {};
  SmootherNeighbourhood<kSmootherBins> longBounds;
  SmootherNeighbourhood<kSmootherShortBins> shortBounds;
};

// coef[k] = 1 - exp(-hop / (rate * seconds * timeScale[k])): the per-hop one-pole coefficient of a
// time constant of timeMs (already limited to its minimum) scaled per bin.
void BuildSmoothingCoefficients(float timeMs, float sampleRate, const float* timeScale, float* coef);

// The flanks of every bin for a detail of 0..1 (1 to 1/8 octave outer half-width), for the analysis
// of 2 * (Bins - 1) points; minInnerBins is the least number of bins the inner region excludes on
// each side of the bin.
template <int Bins>
void BuildNeighbourhood(float detail, float sampleRate, int minInnerBins, SmootherNeighbourhood<Bins>& bounds);
