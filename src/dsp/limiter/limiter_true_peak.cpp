#include "src/dsp/limiter/limiter_true_peak.h"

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
typedef int Int4 __attribute__((vector_size(16)));

inline Float4 LoadFloat4(const float* p) {
  Float4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline Float4 Abs(Float4 v) { return v < 0.0f ? -v : v; }

inline Float4 Max(Float4 a, Float4 b) { return a > b ? a : b; }

inline float Largest(Float4 v) { return std::max(std::max(v[0], v[1]), std::max(v[2], v[3])); }

// The three phase sums [p0, p1, p2, 0] of the lane-wise accumulators.
inline Float4 PhaseSums(Float4 a0, Float4 a1, Float4 a2) {
  const Float4 zero = {};
  const Float4 pairs01 = __builtin_shuffle(a0, a1, Int4{0, 4, 1, 5}) + __builtin_shuffle(a0, a1, Int4{2, 6, 3, 7});
  const Float4 pairs2 = __builtin_shuffle(a2, zero, Int4{0, 4, 1, 5}) + __builtin_shuffle(a2, zero, Int4{2, 6, 3, 7});
  return __builtin_shuffle(pairs01, pairs2, Int4{0, 1, 4, 5}) + __builtin_shuffle(pairs01, pairs2, Int4{2, 3, 6, 7});
}

// The largest peak around the middle points m, given their neighbours a quarter sample before (l)
// and after (r): |m|, or the vertex of the parabola through the three where m is a local extremum
// of its own sign. Four points at once, without branches.
inline float PeakAround(Float4 l, Float4 m, Float4 r) {
  const Int4 extremum = ((m > 0.0f) & (m >= l) & (m >= r)) | ((m < 0.0f) & (m <= l) & (m <= r));
  const Float4 d = l - 2.0f * m + r;
  const Int4 curved = extremum & (d != 0.0f);
  const Float4 slope = l - r;
  const Float4 vertex = Abs(m - slope * slope / (8.0f * (curved ? d : Float4{1.0f, 1.0f, 1.0f, 1.0f})));
  return Largest(Max(Abs(m), curved ? vertex : Float4{}));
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
    Float4 phases = PhaseSums(acc[0], acc[1], acc[2]);
    const Float4 before = {phaseState[c], w[15], 0.0f, 0.0f};
    phaseState[c] = phases[2];
    phases[3] = w[16];
    const Float4 middle = __builtin_shuffle(before, phases, Int4{1, 4, 5, 6});
    const Float4 left = __builtin_shuffle(before, phases, Int4{0, 1, 4, 5});
    result = std::max(result, PeakAround(left, middle, phases));
  }
  return result;
}
