#pragma once
// Reference true-peak meter for tests and benchmarks, independent of the Limiter's own estimator:
// the band-limited signal through the samples is evaluated at 16 points per sample period by a
// Kaiser-windowed sinc of 128 taps in double precision, and each local maximum is refined by the
// vertex of the parabola through it and its two neighbours.

#include <cstddef>
#include <vector>

namespace ulvaren::testing {

class TruePeakMeter {
 public:
  static constexpr int kOversampling = 16;
  static constexpr int kHalfLength = 64;  // taps on each side of an interpolated point

  TruePeakMeter();

  // Largest absolute value of the band-limited signal through x[0, count) at positions in
  // [begin, end). Samples outside [begin, end) still shape the interpolation; samples outside
  // x count as 0.
  double Measure(const float* x, std::size_t count, std::size_t begin, std::size_t end) const;

 private:
  double Interpolate(const float* x, std::size_t count, std::size_t t, int phase) const;

  // (kOversampling - 1) phases of 2 kHalfLength taps; tap i of a phase weighs x[t - kHalfLength + 1 + i].
  std::vector<double> mTaps;
};

// The true peak (linear) of x over [begin, end), by a shared meter; end = 0 means the whole signal.
double TruePeak(const std::vector<float>& x, std::size_t begin = 0, std::size_t end = 0);

// 20 log10 of a linear level.
double ToDb(double level);

}  // namespace ulvaren::testing
