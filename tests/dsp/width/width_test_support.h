#pragma once
// Signals, a block runner and an independent decorrelation reference for the Width tests.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "src/dsp/width/width_processor.h"

namespace width_test {

struct Stereo {
  std::vector<double> left, right;
  explicit Stereo(int n = 0) : left(n, 0.0), right(n, 0.0) {}
  int Frames() const { return static_cast<int>(left.size()); }
  double Mid(int i) const { return (left[i] + right[i]) * 0.5; }
  double Side(int i) const { return (left[i] - right[i]) * 0.5; }
  void Append(const Stereo& other) {
    left.insert(left.end(), other.left.begin(), other.left.end());
    right.insert(right.end(), other.right.begin(), other.right.end());
  }
};

inline std::vector<double> Noise(int n, unsigned seed, double amplitude = 0.5) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
  std::vector<double> x(n);
  for (double& v : x) v = uniform(rng);
  return x;
}

// Left and right from independent mid and side signals (either may be zero).
inline Stereo FromMidSide(const std::vector<double>& mid, const std::vector<double>& side) {
  Stereo s(static_cast<int>(std::max(mid.size(), side.size())));
  for (int i = 0; i < s.Frames(); ++i) {
    const double m = i < static_cast<int>(mid.size()) ? mid[i] : 0.0;
    const double d = i < static_cast<int>(side.size()) ? side[i] : 0.0;
    s.left[i] = m + d;
    s.right[i] = m - d;
  }
  return s;
}

inline Stereo DualMono(int n, unsigned seed) { return FromMidSide(Noise(n, seed), {}); }
inline Stereo Uncorrelated(int n, unsigned seed) {
  Stereo s(n);
  s.left = Noise(n, seed);
  s.right = Noise(n, seed + 1000);
  return s;
}
inline Stereo Silence(int n) { return Stereo(n); }

// A processor on the heap (its rings make it large), prepared, set and reset.
inline std::unique_ptr<WidthProcessor> MakeProcessor(double sampleRate, WidthSettings settings,
                                                     bool inputIsMono = false) {
  auto p = std::make_unique<WidthProcessor>();
  p->SetSettings(settings);
  p->Prepare(sampleRate);
  p->SetInputIsMono(inputIsMono);
  p->Reset();
  return p;
}

// Runs the signal through in place, in blocks of at most 256 frames as the plug-in does.
inline Stereo Process(WidthProcessor& p, Stereo signal, int blockSize = 256) {
  for (int start = 0; start < signal.Frames(); start += blockSize) {
    double* channels[2] = {signal.left.data() + start, signal.right.data() + start};
    p.ProcessBlock(channels, channels, std::min(blockSize, signal.Frames() - start));
  }
  return signal;
}

// Reference of the network: each all-pass stage as its difference equation
// y[n] = -g x[n] + x[n - d] + g y[n - d] in double, then a Butterworth high-pass obtained by the
// bilinear transform with pre-warping, in direct form I.
inline std::vector<double> ReferenceDecorrelation(const std::vector<double>& mid,
                                                  const std::array<int, 4>& delays,
                                                  double sampleRate, double cutoffHz = 120.0) {
  std::vector<double> x(mid.size());
  for (size_t i = 0; i < mid.size(); ++i) x[i] = static_cast<float>(mid[i]);
  for (int d : delays) {
    std::vector<double> y(x.size());
    for (size_t n = 0; n < x.size(); ++n) {
      const double xd = n >= static_cast<size_t>(d) ? x[n - d] : 0.0;
      const double yd = n >= static_cast<size_t>(d) ? y[n - d] : 0.0;
      y[n] = -0.5 * x[n] + xd + 0.5 * yd;
    }
    x = y;
  }
  const double k = std::tan(std::numbers::pi * cutoffHz / sampleRate);
  const double q = 1.0 / std::sqrt(2.0);
  const double norm = 1.0 + k / q + k * k;
  const double b0 = 1.0 / norm, b1 = -2.0 / norm, b2 = 1.0 / norm;
  const double a1 = 2.0 * (k * k - 1.0) / norm, a2 = (1.0 - k / q + k * k) / norm;
  std::vector<double> out(x.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t n = 0; n < x.size(); ++n) {
    out[n] = b0 * x[n] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x[n];
    y2 = y1;
    y1 = out[n];
  }
  return out;
}

inline bool BitwiseEqual(const Stereo& a, const Stereo& b, int from, int to) {
  for (int i = from; i < to; ++i)
    if (!(a.left[i] == b.left[i] && a.right[i] == b.right[i])) return false;
  return true;
}

}  // namespace width_test
