#include "src/dsp/limiter/limiter_true_peak.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

using namespace dsp_simd;

// The largest peak around middle points m, given their neighbours a quarter sample before (l) and
// after (r): |m|, or the vertex of the parabola through the three where m is a local extremum of
// its own sign (m > 0 and m >= l, r, or m < 0 and m <= l, r). The lanes are independent points.
//
// Where m is negative, l and r are negated, so that the extremum reads |m| >= l, r and |m| > 0, in
// one comparison (masks are not combined; see simd.h). Where d = 0 the parabola is flat and the
// peak is |m|, here as the larger of |m| and |m|.
template <class V>
DSP_INLINE V PeakAround(const V& l, const V& m, const V& r) {
  using I = IntOf<V>;
  constexpr float kSmallestPositive = 0x1p-149f;
  const I sign = BitCast<I>(m) & static_cast<std::int32_t>(0x80000000u);
  const V towardsL = BitCast<V>(BitCast<I>(l) ^ sign), towardsR = BitCast<V>(BitCast<I>(r) ^ sign);
  const V magnitude = Magnitude(m);
  const I extremum = magnitude >= Max(Max(towardsL, towardsR), Broadcast<V>(kSmallestPositive));
  const V d = l - 2.0f * m + r;
  const I curved = d != 0.0f;
  const V slope = l - r;
  const V vertex = Magnitude(m - slope * slope / (8.0f * Select(curved, d, Broadcast<V>(1.0f))));
  const V candidate = Select(extremum, Select(curved, vertex, magnitude), Broadcast<V>(0.0f));
  return Select(magnitude > candidate, magnitude, candidate);
}

// The three phase sums [p0, p1, p2, 0] of the lane-wise accumulators: (l0 + l2) + (l1 + l3).
DSP_INLINE Float4 PhaseSums(const Float4& a0, const Float4& a1, const Float4& a2) {
  const Float4 zero = {};
  const Float4 pairs01 = InterleaveLow(a0, a1) + InterleaveHigh(a0, a1);
  const Float4 pairs2 = InterleaveLow(a2, zero) + InterleaveHigh(a2, zero);
  return __builtin_shufflevector(pairs01, pairs2, 0, 1, 4, 5) + __builtin_shufflevector(pairs01, pairs2, 2, 3, 6, 7);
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

float EstimateTruePeak(const TruePeakFilters& filters, const TruePeakHistory* histories, int numChannels,
                       float* phaseState) {
  const float* windows[2] = {};
  const int channels = std::min(numChannels, 2);
  for (int c = 0; c < channels; ++c) windows[c] = histories[c].Window();
  return EstimateTruePeakAt(filters, windows, channels, phaseState);
}

float EstimateTruePeakAt(const TruePeakFilters& filters, const float* const* windows, int numChannels,
                         float* phaseState) {
  float result = 0.0f;
  for (int c = 0; c < numChannels; ++c) {
    const float* w = windows[c];
    Float4 acc[kTruePeakPhaseCount] = {};
    for (int m = 0; m < kTaps; m += 4) {
      const Float4 x = Load<Float4>(w + m);
      for (int j = 0; j < kTruePeakPhaseCount; ++j) acc[j] += Load<Float4>(filters[j].data() + m) * x;
    }
    // Six points a quarter sample apart: the previous window's last phase, the centre sample, the
    // three phases, the next sample.
    Float4 phases = PhaseSums(acc[0], acc[1], acc[2]);
    const Float4 before = {phaseState[c], w[15], 0.0f, 0.0f};
    phaseState[c] = phases[2];
    phases[3] = w[16];
    const Float4 middle = __builtin_shufflevector(before, phases, 1, 4, 5, 6);
    const Float4 left = __builtin_shufflevector(before, phases, 0, 1, 4, 5);
    const Float4 peaks = PeakAround(left, middle, phases);
    result = std::max(result, std::max(std::max(peaks[0], peaks[1]), std::max(peaks[2], peaks[3])));
  }
  return result;
}

namespace {

// The three phases at the windows from w on, one window per lane (lane i starts at w + i): each
// phase's taps summed in four interleaved groups in order, then (0 + 2) + (1 + 3), as the estimate
// above sums its four lanes. One pass over the window serves the three.
template <class V>
DSP_INLINE void PhasesOfRun(const TruePeakRunTaps& taps, const float* w, V (&phases)[kTruePeakPhaseCount]) {
  V sums[kTruePeakPhaseCount][4];
  for (auto& phase : sums)
    for (V& group : phase) group = Broadcast<V>(0.0f);
  for (int m = 0; m < kTaps; m += 4)
    for (int group = 0; group < 4; ++group) {
      const V x = Load<V>(w + m + group);
      for (int j = 0; j < kTruePeakPhaseCount; ++j)
        sums[j][group] = sums[j][group] + Load<V>(taps.lanes[j][m + group]) * x;
    }
  for (int j = 0; j < kTruePeakPhaseCount; ++j) phases[j] = (sums[j][0] + sums[j][2]) + (sums[j][1] + sums[j][3]);
}

// Lane 0 is the last lane of before, lane i the lane i - 1 of v.
template <class V, std::size_t... I>
DSP_INLINE V ShiftIn(const V& before, const V& v, std::index_sequence<I...>) {
  return __builtin_shufflevector(before, v, static_cast<int>(kLanes<V> - 1 + I)...);
}

template <class V>
DSP_INLINE void EstimateRun(const TruePeakRunTaps& taps, const float* const* windows, int numChannels, int frames,
                            float* phaseState, float* estimates) {
  constexpr int L = kLanes<V>;
  V lastPhase[2] = {};  // lane L - 1: the last phase of the window before
  for (int c = 0; c < numChannels; ++c) lastPhase[c][L - 1] = phaseState[c];
  for (int i = 0; i < frames; i += L) {
    V result = Broadcast<V>(0.0f);
    for (int c = 0; c < numChannels; ++c) {
      const float* w = windows[c] + i;
      V p[kTruePeakPhaseCount];
      PhasesOfRun(taps, w, p);
      const V previous = ShiftIn(lastPhase[c], p[2], std::make_index_sequence<L>{});
      lastPhase[c] = p[2];
      const V centre = Load<V>(w + 15), next = Load<V>(w + 16);
      const V peak = Max(Max(PeakAround(previous, centre, p[0]), PeakAround(centre, p[0], p[1])),
                         Max(PeakAround(p[0], p[1], p[2]), PeakAround(p[1], p[2], next)));
      result = Max(result, peak);
      if (i + L >= frames) phaseState[c] = p[2][(frames - 1) % L];
    }
    if (i + L <= frames)
      Store(estimates + i, result);
    else
      StorePartial(estimates + i, result, frames - i);
  }
}

}  // namespace

TruePeakRunTaps::TruePeakRunTaps(const TruePeakFilters& filters) : lanes{} {
  for (int j = 0; j < kTruePeakPhaseCount; ++j)
    for (int m = 0; m < kTaps; ++m)
      for (float& lane : lanes[j][m]) lane = filters[j][m];
}

void EstimateTruePeakRun(SimdPath path, const TruePeakRunTaps& taps, const float* const* windows, int numChannels,
                         int frames, float* phaseState, float* estimates) {
  if (numChannels <= 0) {
    for (int i = 0; i < frames; ++i) estimates[i] = 0.0f;
    return;
  }
  RunOnPath(path, [&]<class V>() DSP_LOOP {
    EstimateRun<V>(taps, windows, std::min(numChannels, 2), frames, phaseState, estimates);
  });
}
