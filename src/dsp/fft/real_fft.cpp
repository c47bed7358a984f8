#include "src/dsp/fft/real_fft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

using namespace dsp_simd;

constexpr int Log2(int x) {
  int bits = 0;
  while ((1 << bits) < x) ++bits;
  return bits;
}

// kReversed<bits>[x]: x with its low `bits` bits in reverse order, computed by the compiler.
template <int Bits>
constexpr std::array<int, (1 << Bits)> kReversed = [] {
  std::array<int, (1 << Bits)> table{};
  for (int x = 0; x < (1 << Bits); ++x)
    for (int j = 0; j < Bits; ++j)
      if (x & (1 << j)) table[x] |= 1 << (Bits - 1 - j);
  return table;
}();

// The spans run two at a time, the first half of them on columns. With L lanes and Q = M / L
// vectors to an array, vector q (the L floats from q * L on) holds element E(l) * Q + q in lane l,
// for a lane map E that the packing chooses. A span s < Q then pairs vector q with vector q + s
// lane by lane, and every lane takes the twiddle of q mod 2s (Q is a multiple of 2s, so that is
// its element's index mod 2s). Element e of the bit-reversed input is input value rev(e); for
// e = x * Q + q that is rev(q) * L + rev(x), so vector q holds the L consecutive values from
// rev(q) * L on, the one j after the first in the lane l with E(l) = rev(j). After the column
// spans, a transpose of each block of L x L floats brings the elements into natural order in the
// work buffer, where the spans from M/16 on (at least L) pair vectors s / L apart and take
// consecutive twiddles.

// One radix-2 butterfly: B <- A - W*B, A <- A + W*B, with W = (wr, wi).
template <typename T>
DSP_INLINE void Butterfly(const T& wr, const T& wi, T& aRe, T& aIm, T& bRe, T& bIm) {
  const T tr = wr * bRe - wi * bIm;
  const T ti = wi * bRe + wr * bIm;
  bRe = aRe - tr;
  bIm = aIm - ti;
  aRe = aRe + tr;
  aIm = aIm + ti;
}

// Where a pass leaves its results: back in place, or (the last pass of the inverse) scaled and
// interleaved (real, imaginary) into the output (ScaledInterleaved, below).
template <class V>
struct InPlace {
  float* re;
  float* im;
  DSP_INLINE void operator()(int at, const V& vRe, const V& vIm) const { Store(re + at, vRe), Store(im + at, vIm); }
};

// The radix-2 butterflies of spans s and 2s on four complex vectors a, b = a + s, c = a + 2s and
// d = a + 3s (n = 0 to 3, which get(n, re, im) gives): (a, b) and (c, d) with the twiddle of span
// s, then (a, c) and (b, d) with those of span 2s, each from cos + offset and sin + offset; the
// results go to out(n, re, im). Every value is loaded once into a register, in the order it is
// used, so that the 16 AVX registers hold the four and the twiddles without spilling: vector loads
// are what limits the passes, and a memory operand used twice is a second load.
template <class V, class Get, class Twiddle, class Out>
DSP_INLINE void TwoSpans(const Get& get, const Twiddle& twiddle, const Out& out) {
  V aRe, aIm, bRe, bIm, cRe, cIm, dRe, dIm, wr, wi;
  get(0, aRe, aIm), get(1, bRe, bIm);
  twiddle(0, wr, wi);
  Butterfly(wr, wi, aRe, aIm, bRe, bIm);
  get(2, cRe, cIm), get(3, dRe, dIm);
  Butterfly(wr, wi, cRe, cIm, dRe, dIm);
  twiddle(1, wr, wi);
  Butterfly(wr, wi, aRe, aIm, cRe, cIm);
  out(0, aRe, aIm), out(2, cRe, cIm);
  twiddle(2, wr, wi);
  Butterfly(wr, wi, bRe, bIm, dRe, dIm);
  out(1, bRe, bIm), out(3, dRe, dIm);
}

// The six twiddles of a pass pair, loaded once (span s, then span 2s for (a, c) and (b, d)).
template <class V>
struct PairTwiddles {
  V r[3], i[3];
  DSP_INLINE PairTwiddles(const float* cos, const float* sin, int first, int ac, int bd) {
    const int offset[3] = {first, ac, bd};
    for (int k = 0; k < 3; ++k) r[k] = Load<V>(cos + offset[k]), i[k] = Load<V>(sin + offset[k]);
  }
  DSP_INLINE void operator()(int k, V& wr, V& wi) const { wr = r[k], wi = i[k]; }
};

// The same three twiddles loaded where each is first used, for a pass of one group, where each is
// used once: loading all six first would only hold more registers (the inverse's interleaving
// needs some of its own).
template <class V>
struct TwiddlesAtUse {
  const float* cos;
  const float* sin;
  int offset[3];
  DSP_INLINE void operator()(int k, V& wr, V& wi) const {
    wr = Load<V>(cos + offset[k]), wi = Load<V>(sin + offset[k]);
  }
};

// Spans s and 2s on the vectors at a, a + s', a + 2s' and a + 3s' (s' = stride, s in floats), in
// place.
template <class V, class Twiddle, class Out>
DSP_INLINE void TwoSpansAt(float* re, float* im, int a, int stride, const Twiddle& twiddle, const Out& out) {
  const auto get = [&](int n, V& vRe, V& vIm) DSP_LOOP {
    vRe = Load<V>(re + a + n * stride), vIm = Load<V>(im + a + n * stride);
    KeepInRegister(vRe), KeepInRegister(vIm);
  };
  TwoSpans<V>(get, twiddle, [&](int n, const V& vRe, const V& vIm) DSP_LOOP { out(a + n * stride, vRe, vIm); });
}

// The twiddles of the passes: on columns (row s + i of a span s, lanes wide) and in natural order
// (entry s + i).
struct Twiddles {
  const float* columnCos;
  const float* columnSin;
  const float* naturalCos;
  const float* naturalSin;
};

// ---- Columns ------------------------------------------------------------------------------------

// The real (Part 0) or imaginary (Part 1) parts of the L interleaved complex values in a followed
// by b, as one shufps takes them: in 128-bit block k, those of values 2k and 2k + 1 of a, then of
// b. Lane l then holds value ValueInLane(l).
constexpr int PickedFloat(int lane, int lanes, int part) {
  const int block = lane / 4, slot = lane % 4;
  return (slot < 2 ? 0 : lanes) + 4 * block + 2 * (slot % 2) + part;
}
constexpr int ValueInLane(int lane, int lanes) { return PickedFloat(lane, lanes, 0) / 2; }

template <class V, int Part, std::size_t... I>
DSP_INLINE V PartsOf(const V& a, const V& b, std::index_sequence<I...>) {
  return __builtin_shufflevector(a, b, PickedFloat(I, kLanes<V>, Part)...);
}

// The lane maps of the two packings (E above): the forward one takes the values in the lanes
// that PartsOf leaves them in, the inverse one computes bins in lane order. NaturalLane(l): the
// element, from the vector's first, that lane l holds in natural order; the inverse's order lets
// its last pass interleave within 128-bit blocks, with no shuffle across them.
struct ForwardLanes {
  static constexpr int NaturalLane(int lane, int /*lanes*/) { return lane; }
  static constexpr int Element(int lane, int lanes) {
    int bits = 0;
    while ((1 << bits) < lanes) ++bits;
    const int value = ValueInLane(lane, lanes);
    int reversed = 0;
    for (int j = 0; j < bits; ++j)
      if (value & (1 << j)) reversed |= 1 << (bits - 1 - j);
    return reversed;
  }
};
struct InverseLanes {
  static constexpr int NaturalLane(int lane, int lanes) { return ValueInLane(lane, lanes); }
  static constexpr int Element(int lane, int lanes) {
    int bits = 0;
    while ((1 << bits) < lanes) ++bits;
    int reversed = 0;
    for (int j = 0; j < bits; ++j)
      if (lane & (1 << j)) reversed |= 1 << (bits - 1 - j);
    return reversed;
  }
};

// Spans 1 and 2 on the four columns from q (a multiple of 4), which column(n, re, im) gives for
// q + n; stored to re and im.
template <class V, class Column>
DSP_INLINE void FirstTwoSpans(const Column& column, const Twiddles& t, int q, float* re, float* im) {
  constexpr int L = kLanes<V>;
  // Rows 1 and 2 hold the same twiddle, that of index 0.
  const V w0r = Load<V>(t.columnCos + L), w0i = Load<V>(t.columnSin + L);
  const V w1r = Load<V>(t.columnCos + 3 * L), w1i = Load<V>(t.columnSin + 3 * L);
  const auto twiddle = [&](int k, V& wr, V& wi) DSP_LOOP { wr = k < 2 ? w0r : w1r, wi = k < 2 ? w0i : w1i; };
  TwoSpans<V>(column, twiddle, [&](int n, const V& vRe, const V& vIm) DSP_LOOP {
    Store(re + (q + n) * L, vRe), Store(im + (q + n) * L, vIm);
  });
}

// rev(q + n) for the columns q + n, n = 0..3, of the group g (q = 4g) in a transform of Q columns:
// the group's reversed index and, above it, that of n.
template <int Q>
DSP_INLINE int ReversedColumn(int g, int n) {
  constexpr int kOffset[4] = {0, Q / 2, Q / 4, 3 * Q / 4};
  return kReversed<Log2(Q) - 2>[g] + kOffset[n];
}

// The forward transform's packing: the samples as M complex values (even samples real, odd
// imaginary) in bit-reversed order onto the columns, with spans 1 and 2.
template <class V, int M>
DSP_INLINE void LoadColumns(const float* input, const Twiddles& t, float* re, float* im) {
  constexpr int L = kLanes<V>, Q = M / L;
  constexpr auto lanes = std::make_index_sequence<L>{};
  for (int g = 0; g < Q / 4; ++g) {
    const auto column = [&](int n, V& r, V& i) DSP_LOOP {
      const float* values = input + 2 * L * ReversedColumn<Q>(g, n);
      const V a = Load<V>(values), b = Load<V>(values + L);
      r = PartsOf<V, 0>(a, b, lanes);
      i = PartsOf<V, 1>(a, b, lanes);
    };
    FirstTwoSpans<V>(column, t, 4 * g, re, im);
  }
}

// c * (+0), exactly, for each finite c: a zero with the sign of c.
template <class V>
DSP_INLINE V ZeroWithSignOf(const V& c) {
  return BitCast<V>(BitCast<IntOf<V>>(c) & static_cast<std::int32_t>(0x80000000u));
}

// Bins k .. k + lanes - 1 of the packed spectrum that the inverse transforms (bins M - k downwards
// are read reversed; bin 0 has no imaginary parts). With e = -r and h = -s, the terms of the
// packing, m = (b - e) / 2, z = (a + d) / 2 - (h l + c m) and c l - h m + (b + e) / 2, are
// written without the negations, which leaves every rounding as it is. FromBinZero: k is 0, whose
// lane 0 pairs bins 0 and M, both without imaginary parts. RealSpectrum: every imaginary part is
// +0, so m is +0 and (b - r) / 2 is +0; c m and s m are then zeros with the signs of c and s, and
// the sums keep their additions of those zeros (a zero added can change the sign of a zero).
template <class V, bool FromBinZero, bool RealSpectrum>
DSP_INLINE void PackedBins(const float* inRe, const float* inIm, const float* cosTable, const float* sinTable, int m,
                           int k, V& zr, V& zi) {
  const int mirror = m - k - (kLanes<V> - 1);
  const V a = Load<V>(inRe + k), d = Reverse(Load<V>(inRe + mirror));
  const V c = Load<V>(cosTable + k), s = Load<V>(sinTable + k);
  const V l = (a - d) * 0.5f;
  if constexpr (RealSpectrum) {
    zr = (a + d) * 0.5f - (ZeroWithSignOf(c) - s * l);
    zi = (c * l + ZeroWithSignOf(s)) + Broadcast<V>(0.0f);
  } else {
    V b = Load<V>(inIm + k), r = Reverse(Load<V>(inIm + mirror));
    if constexpr (FromBinZero) b[0] = r[0] = 0.0f;
    const V mm = (b + r) * 0.5f;
    zr = (a + d) * 0.5f - (c * mm - s * l);
    zi = (c * l + s * mm) + (b - r) * 0.5f;
  }
}

// The inverse transform's packing, the spectrum of the even and the odd samples combined: first
// in bin order into packedRe and packedIm (a loop of its own, whose few live values stay in the
// registers), then in bit-reversed order onto the columns, with spans 1 and 2.
template <class V, int M, bool RealSpectrum>
DSP_INLINE void PackColumns(const float* inRe, const float* inIm, const float* cosTable, const float* sinTable,
                            const Twiddles& t, float* packedRe, float* packedIm, float* re, float* im) {
  constexpr int L = kLanes<V>, Q = M / L;
  // Bin 0 (its vector) pairs bins 0 and M, so the loop over the others has no test for it.
  V zr, zi;
  PackedBins<V, true, RealSpectrum>(inRe, inIm, cosTable, sinTable, M, 0, zr, zi);
  Store(packedRe, zr), Store(packedIm, zi);
  for (int k = L; k < M; k += L) {
    PackedBins<V, false, RealSpectrum>(inRe, inIm, cosTable, sinTable, M, k, zr, zi);
    Store(packedRe + k, zr), Store(packedIm + k, zi);
  }
  for (int g = 0; g < Q / 4; ++g) {
    const auto column = [&](int n, V& r, V& i) DSP_LOOP {
      const int k = L * ReversedColumn<Q>(g, n);
      r = Load<V>(packedRe + k), i = Load<V>(packedIm + k);
    };
    FirstTwoSpans<V>(column, t, 4 * g, re, im);
  }
}

// The column spans from Span on (a power of 4 from 4) below the first natural one, two at a time.
template <class V, int M, int Span>
DSP_INLINE void ColumnSpans(float* re, float* im, const Twiddles& t) {
  constexpr int L = kLanes<V>, Q = M / L;
  if constexpr (Span < RealFFT<2 * M>::kFirstNaturalSpan) {
    static_assert(2 * Span < Q, "column spans pair vectors of one array");
    const InPlace<V> inPlace{re, im};
    for (int i = 0; i < Span; ++i) {
      const PairTwiddles<V> twiddles(t.columnCos, t.columnSin, (Span + i) * L, (2 * Span + i) * L, (3 * Span + i) * L);
      for (int group = 0; group < Q; group += 4 * Span)
        TwoSpansAt<V>(re, im, (group + i) * L, Span * L, twiddles, inPlace);
    }
    ColumnSpans<V, M, 4 * Span>(re, im, t);
  }
}

// A square of lanes x lanes floats, rows to columns, in shuffles that are one instruction each:
// a 4 x 4 transpose inside each 128-bit block of four rows at a time (unpcklps and unpckhps,
// then shufps), then whole blocks moved between rows (vperm2f128, vshuff32x4).
//
// Lane 4k + s of the result: a0 b0 a1 b1 (High 0) or a2 b2 a3 b3 (High 1) of block k.
template <class V, int High, std::size_t... I>
DSP_INLINE V UnpackInBlocks(const V& a, const V& b, std::index_sequence<I...>) {
  return __builtin_shufflevector(
      a, b, static_cast<int>((I & ~3u) + (I & 3u) / 2 + 2 * High + ((I & 1u) ? kLanes<V> : 0))...);
}

// a0 a1 b0 b1 (High 0) or a2 a3 b2 b3 (High 1) of block k.
template <class V, int High, std::size_t... I>
DSP_INLINE V HalvesInBlocks(const V& a, const V& b, std::index_sequence<I...>) {
  return __builtin_shufflevector(
      a, b, static_cast<int>((I & ~3u) + (I & 1u) + 2 * High + ((I & 2u) ? kLanes<V> : 0))...);
}

// Blocks First and First + Step of a, then the same of b (First + Step < blocks).
template <class V, int First, int Step, std::size_t... I>
DSP_INLINE V PairsOfBlocks(const V& a, const V& b, std::index_sequence<I...>) {
  constexpr int kHalf = kLanes<V> / 2;
  return __builtin_shufflevector(
      a, b,
      static_cast<int>((I % kHalf < 4 ? First : First + Step) * 4 + I % 4 + (I >= kHalf ? kLanes<V> : 0))...);
}

template <class V>
DSP_INLINE void Transpose(V* rows) {
  constexpr int L = kLanes<V>;
  constexpr auto lanes = std::make_index_sequence<L>{};
  // t[4g + c], block b: rows 4g .. 4g + 3 at column 4b + c.
  V t[L];
#pragma GCC unroll 4
  for (int g = 0; g < L; g += 4) {
    const V t0 = UnpackInBlocks<V, 0>(rows[g], rows[g + 1], lanes);
    const V t1 = UnpackInBlocks<V, 1>(rows[g], rows[g + 1], lanes);
    const V t2 = UnpackInBlocks<V, 0>(rows[g + 2], rows[g + 3], lanes);
    const V t3 = UnpackInBlocks<V, 1>(rows[g + 2], rows[g + 3], lanes);
    t[g] = HalvesInBlocks<V, 0>(t0, t2, lanes), t[g + 1] = HalvesInBlocks<V, 1>(t0, t2, lanes);
    t[g + 2] = HalvesInBlocks<V, 0>(t1, t3, lanes), t[g + 3] = HalvesInBlocks<V, 1>(t1, t3, lanes);
  }
  // Row 4b + c gathers block b of t[c], t[4 + c], ...
#pragma GCC unroll 4
  for (int c = 0; c < 4; ++c) {
    if constexpr (L == 4) {
      rows[c] = t[c];
    } else if constexpr (L == 8) {
      rows[c] = PairsOfBlocks<V, 0, 0>(t[c], t[4 + c], lanes);
      rows[4 + c] = PairsOfBlocks<V, 1, 0>(t[c], t[4 + c], lanes);
    } else {
      const V low01 = PairsOfBlocks<V, 0, 1>(t[c], t[4 + c], lanes);
      const V high01 = PairsOfBlocks<V, 2, 1>(t[c], t[4 + c], lanes);
      const V low23 = PairsOfBlocks<V, 0, 1>(t[8 + c], t[12 + c], lanes);
      const V high23 = PairsOfBlocks<V, 2, 1>(t[8 + c], t[12 + c], lanes);
      rows[c] = PairsOfBlocks<V, 0, 2>(low01, low23, lanes), rows[4 + c] = PairsOfBlocks<V, 1, 2>(low01, low23, lanes);
      rows[8 + c] = PairsOfBlocks<V, 0, 2>(high01, high23, lanes);
      rows[12 + c] = PairsOfBlocks<V, 1, 2>(high01, high23, lanes);
    }
  }
}

// The columns into natural order: block b (vectors b * L onwards) transposed, its row j holds the
// elements from E(j) * Q + b * L on, lane l the one NaturalLane(l) after the first (the rows are
// taken in that order, so the transpose puts them there).
template <class V, int M, class Lanes>
DSP_INLINE void ColumnsToNatural(const float* columns, float* natural) {
  constexpr int L = kLanes<V>, Q = M / L;
  for (int block = 0; block < Q / L; ++block) {
    V rows[L];
#pragma GCC unroll 16
    for (int r = 0; r < L; ++r) rows[r] = Load<V>(columns + (block * L + Lanes::NaturalLane(r, L)) * L);
    Transpose(rows);
#pragma GCC unroll 16
    for (int j = 0; j < L; ++j) Store(natural + Lanes::Element(j, L) * Q + block * L, rows[j]);
  }
}

// ---- Natural order ------------------------------------------------------------------------------

// The inverse's last pass: its vectors hold their elements in the order of InverseLanes, so the
// interleaving of each 128-bit block (unpcklps, unpckhps) leaves the output in time order.
template <class V>
struct ScaledInterleaved {
  float* output;
  float scale;
  DSP_INLINE void operator()(int at, const V& vRe, const V& vIm) const {
    constexpr auto lanes = std::make_index_sequence<kLanes<V>>{};
    const V r = vRe * scale, i = vIm * scale;
    Store(output + 2 * at, UnpackInBlocks<V, 0>(r, i, lanes));
    Store(output + 2 * at + kLanes<V>, UnpackInBlocks<V, 1>(r, i, lanes));
  }
};

// The spans from Span on up to M/2 in natural order, two at a time; the last pass leaves its
// results through `last`.
template <class V, int M, int Span, class Out>
DSP_INLINE void NaturalSpans(float* re, float* im, const Twiddles& t, const Out& last) {
  constexpr int L = kLanes<V>;
  static_assert(Span >= L && 4 * Span <= M, "natural spans pair whole vectors, two at a time");
  if constexpr (4 * Span == M) {
    for (int i = 0; i < Span; i += L) {
      const TwiddlesAtUse<V> twiddles{t.naturalCos, t.naturalSin, {Span + i, 2 * Span + i, 3 * Span + i}};
      TwoSpansAt<V>(re, im, i, Span, twiddles, last);
    }
  } else {
    const InPlace<V> inPlace{re, im};
    for (int i = 0; i < Span; i += L) {
      const PairTwiddles<V> twiddles(t.naturalCos, t.naturalSin, Span + i, 2 * Span + i, 3 * Span + i);
      for (int group = 0; group < M; group += 4 * Span) TwoSpansAt<V>(re, im, group + i, Span, twiddles, inPlace);
    }
    NaturalSpans<V, M, 4 * Span>(re, im, t, last);
  }
}

// The radix-2 decimation-in-time passes, unscaled: from the columns, where the packing left the
// input in bit-reversed order with spans 1 and 2 done, through the natural order of the work
// buffer; the last pass leaves the result through `last`.
template <class V, int M, class Lanes, class Out>
DSP_INLINE void ComplexPasses(float* columnsRe, float* columnsIm, float* workRe, float* workIm, const Twiddles& t,
                              const Out& last) {
  constexpr int L = kLanes<V>;
  static_assert(M >= L * L, "a block of L x L floats fits the transform");
  ColumnSpans<V, M, 4>(columnsRe, columnsIm, t);
  ColumnsToNatural<V, M, Lanes>(columnsRe, workRe);
  ColumnsToNatural<V, M, Lanes>(columnsIm, workIm);
  NaturalSpans<V, M, RealFFT<2 * M>::kFirstNaturalSpan>(workRe, workIm, t, last);
}

// Bins k .. k + lanes - 1 of the forward result from the packed transform z (bins M - k downwards
// are read reversed): the spectra of the even (E) and odd (O) samples combined.
template <class V>
DSP_INLINE void UnpackBins(const float* zr, const float* zi, const float* cosTable, const float* sinTable, int m, int k,
                           float* outRe, float* outIm) {
  const int mirror = m - k - (kLanes<V> - 1);
  const V zrK = Load<V>(zr + k), ziK = Load<V>(zi + k);
  const V zrM = Reverse(Load<V>(zr + mirror)), ziM = Reverse(Load<V>(zi + mirror));
  const V c = Load<V>(cosTable + k), s = Load<V>(sinTable + k);
  const V er = (zrK + zrM) * 0.5f;
  const V ei = (ziK - ziM) * 0.5f;
  const V odr = (ziK + ziM) * 0.5f;
  const V odi = (zrM - zrK) * 0.5f;
  Store(outRe + k, er + c * odr - s * odi);
  Store(outIm + k, ei + c * odi + s * odr);
}

}  // namespace

template <int N>
RealFFT<N>::RealFFT(SimdPath path)
    : mBitReverse{},
      mCos{},
      mSin{},
      mWorkRe{},
      mWorkIm{},
      mPassCos{},
      mPassSin{},
      mPassSinInverse{},
      mPassCosInverse{},
      mColumnCos{},
      mColumnSin{},
      mColumnSinInverse{},
      mPath(path) {
  int bits = 0;
  for (int size = 1; size < M; size *= 2) ++bits;
  for (int i = 0; i < M; ++i) {
    std::uint64_t reversed = 0;
    for (int j = 0; j < bits; ++j)
      if (i & (1 << j)) reversed |= std::uint64_t{1} << (bits - 1 - j);
    mBitReverse[i] = reversed;
  }
  // The twiddles are computed in double and stored rounded, so both sizes share exact tables.
  for (int j = 0; j < M; ++j) {
    const double theta = j * (-2.0 * std::numbers::pi) / N;
    mCos[j] = static_cast<float>(std::cos(theta));
    mSin[j] = static_cast<float>(std::sin(theta));
  }
  for (int span = 1; span < M; span *= 2)
    for (int i = 0; i < span; ++i) {
      mPassCos[span + i] = mCos[i * (M / span)];
      mPassSin[span + i] = mSin[i * (M / span)];
      mPassSinInverse[span + i] = -mSin[i * (M / span)];  // exactly the sign flip of the inverse
    }
  int lanes = 1;
  RunOnPath(mPath, [&]<class V>() DSP_LOOP { lanes = dsp_simd::kLanes<V>; });
  for (int row = 1; row < kFirstNaturalSpan; ++row)
    for (int lane = 0; lane < lanes; ++lane) {
      mColumnCos[row * lanes + lane] = mPassCos[row];
      mColumnSin[row * lanes + lane] = mPassSin[row];
      mColumnSinInverse[row * lanes + lane] = mPassSinInverse[row];
    }
  // The inverse's natural-order twiddles follow its lane order (one value per lane, moved).
  std::copy(mPassCos, mPassCos + M, mPassCosInverse);
  for (int first = kFirstNaturalSpan; first < M; first += lanes)
    for (int lane = 0; lane < lanes; ++lane) {
      mPassCosInverse[first + lane] = mPassCos[first + InverseLanes::NaturalLane(lane, lanes)];
      mPassSinInverse[first + lane] = -mPassSin[first + InverseLanes::NaturalLane(lane, lanes)];
    }
}

template <int N>
void RealFFT<N>::Forward(const float* input, float* outRe, float* outIm) {
  const Twiddles t{mColumnCos, mColumnSin, mPassCos, mPassSin};
  float* const workRe = mWorkRe;
  float* const workIm = mWorkIm;
  const float* const cosTable = mCos;
  const float* const sinTable = mSin;
  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    // Locals, so that no store of the loops makes the compiler read a capture again.
    const Twiddles tw = t;
    const float* const x = input;
    float* const re = outRe;
    float* const im = outIm;
    float* const zr = workRe;
    float* const zi = workIm;
    const float* const c = cosTable;
    const float* const s = sinTable;
    // The outputs hold the columns until the result goes in.
    LoadColumns<V, M>(x, tw, re, im);
    ComplexPasses<V, M, ForwardLanes>(re, im, zr, zi, tw, InPlace<V>{zr, zi});
    re[0] = zr[0] + zi[0];
    re[M] = zr[0] - zi[0];
    im[0] = 0.0f;
    im[M] = 0.0f;
    // The last vector ends at bin M - 1 and may repeat bins of the one before it.
    for (int k = 1; k + kLanes<V> <= M; k += kLanes<V>) UnpackBins<V>(zr, zi, c, s, M, k, re, im);
    UnpackBins<V>(zr, zi, c, s, M, M - kLanes<V>, re, im);
  });
}

template <int N>
template <bool RealSpectrum>
void RealFFT<N>::InverseOf(const float* inRe, const float* inIm, float* output) requires(N == 2048) {
  const Twiddles t{mColumnCos, mColumnSinInverse, mPassCosInverse, mPassSinInverse};
  float* const workRe = mWorkRe;
  float* const workIm = mWorkIm;
  const float* const cosTable = mCos;
  const float* const sinTable = mSin;
  constexpr float kScale = 1.0f / 1024.0f;  // 1/M: the packing already halved the spectrum
  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    const Twiddles tw = t;
    const float* const re = inRe;
    const float* const im = inIm;
    float* const out = output;
    float* const zr = workRe;
    float* const zi = workIm;
    // The output holds the columns (real parts, then imaginary parts) until the result goes in.
    // The work buffer holds the packed bins until the natural-order passes.
    PackColumns<V, M, RealSpectrum>(re, im, cosTable, sinTable, tw, zr, zi, out, out + M);
    ComplexPasses<V, M, InverseLanes>(out, out + M, zr, zi, tw, ScaledInterleaved<V>{out, kScale});
  });
}

template <int N>
void RealFFT<N>::Inverse(const float* inRe, const float* inIm, float* output) requires(N == 2048) {
  InverseOf<false>(inRe, inIm, output);
}

template <int N>
void RealFFT<N>::InverseOfReal(const float* inRe, float* output) requires(N == 2048) {
  InverseOf<true>(inRe, nullptr, output);
}

template class RealFFT<2048>;
template class RealFFT<512>;
