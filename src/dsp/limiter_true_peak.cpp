#include "src/dsp/limiter_true_peak.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int kTaps = kTruePeakTapCount;

// The pass band ends at 0.875 of the Nyquist frequency (21 kHz at 48 kHz).
constexpr double kCutoff = 0.875 * std::numbers::pi;
// A slight ridge on the diagonal keeps the normal equations well conditioned.
constexpr double kRidge = 1e-9;

// sin(wc x) / x, with its limit wc at x = 0.
double BandLimitedKernel(double x) { return x == 0.0 ? kCutoff : std::sin(kCutoff * x) / x; }

// Solves a x = b by Gaussian elimination with partial pivoting; on equal magnitudes the upper row
// stays the pivot.
std::array<double, kTaps> Solve(std::array<std::array<double, kTaps>, kTaps> a, std::array<double, kTaps> b) {
  for (int col = 0; col < kTaps; ++col) {
    int pivot = col;
    for (int row = col + 1; row < kTaps; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    for (int row = col + 1; row < kTaps; ++row) {
      const double factor = a[row][col] / a[col][col];
      for (int k = col; k < kTaps; ++k) a[row][k] -= factor * a[col][k];
      b[row] -= factor * b[col];
    }
  }
  std::array<double, kTaps> x{};
  for (int row = kTaps - 1; row >= 0; --row) {
    double sum = b[row];
    for (int k = row + 1; k < kTaps; ++k) sum -= a[row][k] * x[k];
    x[row] = sum / a[row][row];
  }
  return x;
}

typedef float Float4 __attribute__((vector_size(16)));

inline Float4 LoadFloat4(const float* p) {
  Float4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline float Sum(Float4 v) { return (v[0] + v[1]) + (v[2] + v[3]); }

// The larger of result and the peak around m, given its neighbours a quarter sample before (l) and
// after (r): m itself, or the vertex of the parabola through the three when m is a local extremum.
inline float PeakAround(float l, float m, float r, float result) {
  result = std::max(result, std::fabs(m));
  const bool extremum = (m > 0.0f && m >= l && m >= r) || (m < 0.0f && m <= l && m <= r);
  const float d = l - 2.0f * m + r;
  if (extremum && d != 0.0f) {
    const float slope = l - r;
    result = std::max(result, std::fabs(m - slope * slope / (8.0f * d)));
  }
  return result;
}

}  // namespace

TruePeakFilters DesignTruePeakFilters() {
  TruePeakFilters filters{};
  for (int j = 1; j <= kTruePeakPhaseCount; ++j) {
    const double delay = 16.0 - j / 4.0;
    std::array<std::array<double, kTaps>, kTaps> a{};
    std::array<double, kTaps> b{};
    for (int i = 0; i < kTaps; ++i) {
      for (int k = 0; k < kTaps; ++k) a[i][k] = BandLimitedKernel(i - k);
      a[i][i] = kCutoff * (1.0 + kRidge);
      b[i] = BandLimitedKernel(i - delay);
    }
    const std::array<double, kTaps> x = Solve(a, b);
    double sum = 0.0;
    for (double v : x) sum += v;
    for (int m = 0; m < kTaps; ++m) filters[j - 1][m] = static_cast<float>(x[kTaps - 1 - m] / sum);
  }
  return filters;
}

float EstimateTruePeak(const TruePeakFilters& filters, const TruePeakHistory* histories,
                       int numChannels, float* phaseState) {
  float result = 0.0f;
  for (int c = 0; c < numChannels; ++c) {
    const float* w = histories[c].Window();
    Float4 acc[kTruePeakPhaseCount] = {};
    for (int m = 0; m < kTaps; m += 4) {
      const Float4 x = LoadFloat4(w + m);
      for (int j = 0; j < kTruePeakPhaseCount; ++j) acc[j] += LoadFloat4(filters[j].data() + m) * x;
    }
    // Six points a quarter sample apart: the previous window's last phase, the centre sample, the
    // three phases, the next sample.
    const float points[6] = {phaseState[c], w[15], Sum(acc[0]), Sum(acc[1]), Sum(acc[2]), w[16]};
    phaseState[c] = points[4];
    for (int k = 1; k <= 4; ++k) result = PeakAround(points[k - 1], points[k], points[k + 1], result);
  }
  return result;
}
