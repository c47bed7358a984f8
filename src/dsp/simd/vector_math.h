#pragma once
// log10, exp and sin/cos of every lane of a float vector, for the Smoother's per-bin loops. Each
// works in double precision internally (relative error below 2^-27) and rounds once to float, so
// its result is the correctly rounded value except where the exact one lies within 2^-3 ulp of a
// halfway point: always within 0.6 ulp of the true value. Lane by lane the arithmetic is the same
// at every vector width, so every path gives the same bits. Special values follow the C library:
// NaN stays NaN, log10(0) = -inf, log10(x < 0) = NaN, exp overflows to inf and underflows to 0.

#include <cmath>
#include <cstdint>

#include "src/dsp/simd/simd.h"

namespace dsp_math {

namespace detail {

using namespace dsp_simd;

// c[0] + x c[1] + x^2 c[2] + ..., by Horner's rule.
template <class D, int N>
DSP_INLINE D Polynomial(const D& x, const double (&c)[N]) {
  D sum = D{} + c[N - 1];
  for (int i = N - 2; i >= 0; --i) sum = sum * x + c[i];
  return sum;
}

// Adding 1.5 * 2^52 rounds a double below 2^51 in magnitude to an integer (to nearest, ties to
// even), which then stands in the low bits of the sum.
constexpr double kRoundingShift = 0x1.8p52;

// The integer that adding kRoundingShift left in the low bits of the sum.
template <class D, class I64>
DSP_INLINE I64 ShiftedInteger(const D& shifted) {
  return BitCast<I64>(shifted) - BitCast<I64>(D{} + kRoundingShift);
}

// e^x for |x| up to 150 (or NaN): x = k ln2 + r with |r| <= ln2 / 2, e^r by its Taylor series to
// r^7 (truncation below 2^-27), 2^k put into the exponent.
template <class D, class I64>
DSP_INLINE D ExpOfHalf(const D& x) {
  constexpr double kLog2e = 1.4426950408889634;
  constexpr double kLn2 = 0.6931471805599453;
  constexpr double kTaylor[] = {1.0, 1.0, 1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040};
  const D shifted = x * kLog2e + kRoundingShift;
  const D k = shifted - kRoundingShift;
  const D r = x - k * kLn2;
  const I64 exponent = ShiftedInteger<D, I64>(shifted) + 1023;
  return Polynomial(r, kTaylor) * BitCast<D>(exponent << 52);
}

// ln m for m in (sqrt(1/2), sqrt(2)]: with s = (m - 1)/(m + 1), |s| <= 0.172, ln m is
// 2s (1 + s^2/3 + s^4/5 + ...), summed to s^8/9 (truncation below 2^-28).
template <class D>
DSP_INLINE D LnOfReducedHalf(const D& m) {
  constexpr double kSeries[] = {1.0, 1.0 / 3, 1.0 / 5, 1.0 / 7, 1.0 / 9};
  const D s = (m - 1.0) / (m + 1.0);
  return 2.0 * s * Polynomial(s * s, kSeries);
}

// sin and cos of x for |x| <= kSinCosReducedLimit: x = k pi/2 + r with |r| <= pi/4 (pi/2 in three
// parts, the first two short enough that k times them is exact), Taylor series of sin r to r^9
// and of cos r to r^10 (truncation below 2^-29), the quadrant k mod 4 choosing and negating them.
template <class D, class I64>
DSP_INLINE void SinCosOfHalf(const D& x, D& sinOut, D& cosOut) {
  constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
  constexpr double kHalfPi1 = 0x1.921fb54400000p+0;
  constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;
  constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
  constexpr double kSinTaylor[] = {-1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880};
  constexpr double kCosTaylor[] = {1.0, -1.0 / 2, 1.0 / 24, -1.0 / 720, 1.0 / 40320, -1.0 / 3628800};
  const D shifted = x * kTwoOverPi + kRoundingShift;
  const D k = shifted - kRoundingShift;
  const D r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  const D z = r * r;
  const D s = r * (1.0 + z * Polynomial(z, kSinTaylor));  // r times, so that sin(-0) is -0
  const D c = Polynomial(z, kCosTaylor);
  const I64 quadrant = ShiftedInteger<D, I64>(shifted) & 3;
  const I64 odd = (quadrant & 1) != 0;  // sin and cos trade places
  const D sinMagnitude = Select(odd, c, s);
  const D cosMagnitude = Select(odd, s, c);
  // The sign bit flips sin in quadrants 2 and 3, cos in quadrants 1 and 2.
  sinOut = BitCast<D>(BitCast<I64>(sinMagnitude) ^ ((quadrant & 2) << 62));
  cosOut = BitCast<D>(BitCast<I64>(cosMagnitude) ^ (((quadrant + 1) & 2) << 62));
}

}  // namespace detail

// Beyond this the reduction by pi/2 is no longer exact enough; such lanes (and NaN, infinity) are
// handed to the C library, lane by lane.
inline constexpr float kSinCosReducedLimit = 0x1p19f;

namespace detail {

// log10 of each lane. AnyInput false: every lane is a positive normal float, +inf or NaN, where
// the scaling of subnormals and the cases of zeros and negatives change nothing, and are left out.
template <class V, bool AnyInput>
DSP_INLINE V Log10Of(const V& x) {
  using I = IntOf<V>;
  using D = DoubleOf<V>;
  constexpr float kSqrt2Below = 1.41421353816986083984375f;  // sqrt(2) rounded down
  constexpr float kSubnormalScale = 0x1p24f;
  constexpr double kLog10Of2 = 0.30102999566398120;
  constexpr double kLog10OfE = 0.43429448190325182;
  const float inf = __builtin_inff();

  // x = m 2^e with m in (sqrt(1/2), sqrt(2)]; subnormals are scaled into the normal range first.
  I subnormal{};
  V scaled = x;
  if constexpr (AnyInput) {
    subnormal = x < 0x1p-126f;
    scaled = Select(subnormal, x * kSubnormalScale, x);
  }
  const I bits = BitCast<I>(scaled);
  const V mantissa = BitCast<V>((bits & 0x007fffff) | 0x3f800000);  // [1, 2)
  const I high = mantissa > kSqrt2Below;
  const V m = Select(high, mantissa * 0.5f, mantissa);
  I e = ((bits >> 23) - 127) + Select(high, I{} + 1, I{});
  if constexpr (AnyInput) e = e - Select(subnormal, I{} + 24, I{});
  const V eFloat = ToFloat<V>(e);  // exact: |e| < 200

  const D lowLanes = LowToDouble(eFloat) * kLog10Of2 + LnOfReducedHalf(LowToDouble(m)) * kLog10OfE;
  const D highLanes = HighToDouble(eFloat) * kLog10Of2 + LnOfReducedHalf(HighToDouble(m)) * kLog10OfE;
  const V result = JoinToFloat(lowLanes, highLanes);

  // 0 gives -inf, negatives NaN, +inf and NaN themselves.
  // Positive and finite: the bits less one (unsigned) lie below those of the largest float, which
  // leaves out zeros, negatives, infinity and NaN with one comparison.
  typedef std::uint32_t Bits __attribute__((vector_size(sizeof(V))));
  const I positiveFinite = BitCast<Bits>(x) - 1u < 0x7f7fffffu;
  V special = x;
  if constexpr (AnyInput)
    special = Select(x == 0.0f, Broadcast<V>(-inf), Select(x < 0.0f, Broadcast<V>(__builtin_nanf("")), x));
  return Select(positiveFinite, result, special);
}

}  // namespace detail

// log10 of each lane.
template <class V>
DSP_INLINE V Log10(const V& x) {
  return detail::Log10Of<V, true>(x);
}

// The same bits for lanes that are each a positive normal float, +inf or NaN (a power with a
// floor of at least 2^-126 added, say), in fewer steps.
template <class V>
DSP_INLINE V Log10OfPositiveNormal(const V& x) {
  return detail::Log10Of<V, false>(x);
}

// e^x of each lane.
template <class V>
DSP_INLINE V Exp(const V& x) {
  using namespace dsp_simd;
  using D = DoubleOf<V>;
  using I64 = Int64Of<V>;
  // e^-150 is 0 and e^90 infinite in float; the limits keep 2^k inside the double exponent.
  constexpr float kLowest = -150.0f, kHighest = 90.0f;
  const V limited = Select(x < kLowest, Broadcast<V>(kLowest), Select(x > kHighest, Broadcast<V>(kHighest), x));
  return JoinToFloat(detail::ExpOfHalf<D, I64>(LowToDouble(limited)), detail::ExpOfHalf<D, I64>(HighToDouble(limited)));
}

// sin x and cos x of each lane.
template <class V>
DSP_INLINE void SinCos(const V& x, V& sinOut, V& cosOut) {
  using namespace dsp_simd;
  using D = DoubleOf<V>;
  using I64 = Int64Of<V>;
  D sinLow, cosLow, sinHigh, cosHigh;
  detail::SinCosOfHalf<D, I64>(LowToDouble(x), sinLow, cosLow);
  detail::SinCosOfHalf<D, I64>(HighToDouble(x), sinHigh, cosHigh);
  sinOut = JoinToFloat(sinLow, sinHigh);
  cosOut = JoinToFloat(cosLow, cosHigh);

  const V magnitude = Magnitude(x);
  const IntOf<V> reduced = magnitude <= kSinCosReducedLimit;  // false for NaN
  if (AllSet<V>(reduced)) return;
  for (int lane = 0; lane < kLanes<V>; ++lane)
    if (reduced[lane] == 0) {
      sinOut[lane] = std::sin(x[lane]);
      cosOut[lane] = std::cos(x[lane]);
    }
}

}  // namespace dsp_math
