#include "tests/support/true_peak_meter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ulvaren::testing {
namespace {

// Kaiser window shape for about 120 dB of stop-band rejection.
constexpr double kKaiserBeta = 12.0;

// The zeroth-order modified Bessel function of the first kind, by its power series.
double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 200 && term > 1e-17 * sum; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

double Sinc(double u) { return u == 0.0 ? 1.0 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u); }

// The vertex height of the parabola through (-1, l), (0, m), (1, r), for m a local maximum.
double ParabolaPeak(double l, double m, double r) {
  const double curvature = l - 2.0 * m + r;
  if (curvature >= 0.0) return m;
  return m - (l - r) * (l - r) / (8.0 * curvature);
}

}  // namespace

TruePeakMeter::TruePeakMeter() : mTaps((kOversampling - 1) * 2 * kHalfLength) {
  const double windowNorm = BesselI0(kKaiserBeta);
  for (int phase = 1; phase < kOversampling; ++phase) {
    double* taps = &mTaps[(phase - 1) * 2 * kHalfLength];
    const double fraction = static_cast<double>(phase) / kOversampling;
    double sum = 0.0;
    for (int i = 0; i < 2 * kHalfLength; ++i) {
      const double u = (i - kHalfLength + 1) - fraction;  // distance of the tap from the point
      const double ratio = u / kHalfLength;
      const double window = BesselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - ratio * ratio))) / windowNorm;
      taps[i] = Sinc(u) * window;
      sum += taps[i];
    }
    for (int i = 0; i < 2 * kHalfLength; ++i) taps[i] /= sum;
  }
}

double TruePeakMeter::Interpolate(const float* x, std::size_t count, std::size_t t, int phase) const {
  if (phase == 0) return t < count ? x[t] : 0.0;
  const double* taps = &mTaps[(phase - 1) * 2 * kHalfLength];
  const long first = static_cast<long>(t) - kHalfLength + 1;
  double sum = 0.0;
  if (first >= 0 && first + 2 * kHalfLength <= static_cast<long>(count)) {
    const float* window = x + first;
    for (int i = 0; i < 2 * kHalfLength; ++i) sum += taps[i] * window[i];
  } else {
    for (int i = 0; i < 2 * kHalfLength; ++i) {
      const long k = first + i;
      if (k >= 0 && k < static_cast<long>(count)) sum += taps[i] * x[k];
    }
  }
  return sum;
}

double TruePeakMeter::Measure(const float* x, std::size_t count, std::size_t begin, std::size_t end) const {
  end = std::min(end, count);
  if (begin >= end) return 0.0;
  // Points p stand at positions p / kOversampling; l, m, r slide over them, one point beyond
  // each end of the range so its edge points can be refined too.
  auto point = [&](std::size_t p) {
    return std::fabs(Interpolate(x, count, p / kOversampling, static_cast<int>(p % kOversampling)));
  };
  const std::size_t firstPoint = begin * kOversampling;
  const std::size_t lastPoint = (end - 1) * kOversampling + (kOversampling - 1);
  double peak = 0.0;
  double l = firstPoint > 0 ? point(firstPoint - 1) : 0.0;
  double m = point(firstPoint);
  for (std::size_t p = firstPoint; p <= lastPoint; ++p) {
    const double r = point(p + 1);
    peak = std::max(peak, m);
    if (m >= l && m >= r) peak = std::max(peak, ParabolaPeak(l, m, r));
    l = m;
    m = r;
  }
  return peak;
}

double TruePeak(const std::vector<float>& x, std::size_t begin, std::size_t end) {
  static const TruePeakMeter meter;
  return meter.Measure(x.data(), x.size(), begin, end == 0 ? x.size() : end);
}

double ToDb(double level) { return 20.0 * std::log10(level); }

}  // namespace ulvaren::testing
