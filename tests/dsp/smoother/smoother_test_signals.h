#pragma once
// Signals, settings and a block runner shared by the Smoother tests.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "src/dsp/smoother/smoother_processor.h"

namespace smoother_test {

using Channels = std::vector<std::vector<double>>;

// amplitude * sin at freqHz plus Gaussian noise of the given RMS, per channel with its own noise.
inline Channels ToneAndNoise(int channels, int frames, double freqHz, double amplitude, double noiseRms,
                             double rate = 48000.0, unsigned seed = 1) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0.0, noiseRms);
  Channels x(channels, std::vector<double>(frames));
  for (int ch = 0; ch < channels; ++ch)
    for (int i = 0; i < frames; ++i)
      x[ch][i] = amplitude * std::sin(2.0 * std::numbers::pi * freqHz * i / rate) + (noiseRms > 0 ? noise(rng) : 0.0);
  return x;
}

// Depth 100 %, the first node at freqHz with threshold 0, the others off.
inline SmootherSettings OneNodeCutting(float freqHz) {
  SmootherSettings s;
  s.depth = 1.0f;
  for (SmootherNode& node : s.nodes) node.on = false;
  s.nodes[0] = SmootherNode{freqHz, 0.0f, 1.0f, true, 1.0f};
  return s;
}

inline std::unique_ptr<SmootherProcessor> MakeSmoother(const SmootherSettings& settings, double rate = 48000.0) {
  auto smoother = std::make_unique<SmootherProcessor>();
  smoother->Prepare(rate);
  smoother->SetSettings(settings);
  return smoother;
}

// Runs the whole signal through in blocks of `block` frames, in place on a copy.
inline Channels Process(SmootherProcessor& smoother, const Channels& input, int block) {
  Channels y = input;
  const int frames = y.empty() ? 0 : static_cast<int>(y[0].size());
  std::vector<double*> ptrs(y.size());
  for (int start = 0; start < frames; start += block) {
    for (size_t ch = 0; ch < y.size(); ++ch) ptrs[ch] = y[ch].data() + start;
    smoother.ProcessBlock(ptrs.data(), ptrs.data(), static_cast<int>(y.size()), std::min(block, frames - start));
  }
  return y;
}

inline double RoundedToFloat(double v) { return static_cast<double>(static_cast<float>(v)); }

// Level in dB of the freqHz component of x[from..], by projection on a sine and a cosine.
inline double ToneLevelDb(const std::vector<double>& x, int from, double freqHz, double rate = 48000.0) {
  double s = 0, c = 0;
  for (size_t i = from; i < x.size(); ++i) {
    const double phase = 2.0 * std::numbers::pi * freqHz * static_cast<double>(i) / rate;
    s += x[i] * std::sin(phase);
    c += x[i] * std::cos(phase);
  }
  const double n = static_cast<double>(x.size() - from);
  return 20.0 * std::log10(2.0 * std::hypot(s, c) / n);
}

}  // namespace smoother_test
