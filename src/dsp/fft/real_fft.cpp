#include "src/dsp/fft/real_fft.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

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
      mSlotCos{},
      mSlotSin{},
      mSlotSinInverse{},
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
  for (int row = 1; row < kSlotLanes; ++row)
    for (int lane = 0; lane < kSlotLanes; ++lane) {
      mSlotCos[row][lane] = mPassCos[row];
      mSlotSin[row][lane] = mPassSin[row];
      mSlotSinInverse[row][lane] = mPassSinInverse[row];
    }
}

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

// The twiddles of a transform's passes (span s from entry s), and those of the spans below 16
// repeated across rows of 16 lanes (span s from row s).
struct PassTwiddles {
  const float* cos;
  const float* sin;
  const float (*slotCos)[16];
  const float (*slotSin)[16];
};

// One stage of a transpose: rows i and i + D (i without the bit D) trade their off-diagonal
// blocks of D lanes.
template <class V, int D, std::size_t... I>
DSP_INLINE V KeepLowBlock(const V& a, const V& b, std::index_sequence<I...>) {
  return __builtin_shufflevector(a, b, ((I & D) ? static_cast<int>(I - D + kLanes<V>) : static_cast<int>(I))...);
}

template <class V, int D, std::size_t... I>
DSP_INLINE V KeepHighBlock(const V& a, const V& b, std::index_sequence<I...>) {
  return __builtin_shufflevector(a, b, ((I & D) ? static_cast<int>(I + kLanes<V>) : static_cast<int>(I + D))...);
}

template <class V, int D>
DSP_INLINE void TransposeStage(V* rows) {
  constexpr auto lanes = std::make_index_sequence<kLanes<V>>{};
  for (int i = 0; i < kLanes<V>; ++i)
    if ((i & D) == 0) {
      const V a = rows[i], b = rows[i + D];
      rows[i] = KeepLowBlock<V, D>(a, b, lanes);
      rows[i + D] = KeepHighBlock<V, D>(a, b, lanes);
    }
}

// A square of lanes x lanes floats, rows to columns.
template <class V>
DSP_INLINE void Transpose(V* rows) {
  if constexpr (kLanes<V> >= 16) TransposeStage<V, 8>(rows);
  if constexpr (kLanes<V> >= 8) TransposeStage<V, 4>(rows);
  TransposeStage<V, 2>(rows);
  TransposeStage<V, 1>(rows);
}

// The even and the odd lanes of a followed by b.
template <class V, std::size_t... I>
DSP_INLINE V EvenLanes(const V& a, const V& b, std::index_sequence<I...>) {
  return __builtin_shufflevector(a, b, static_cast<int>(2 * I)...);
}

template <class V, std::size_t... I>
DSP_INLINE V OddLanes(const V& a, const V& b, std::index_sequence<I...>) {
  return __builtin_shufflevector(a, b, static_cast<int>(2 * I + 1)...);
}

// The spans below the lane count L run on the work buffer in slots: block blk (L * L elements)
// holds L vector slots, slot p of it at float (blk * L + p) * L, with element
// blk * L * L + rev(l) * L + p in lane l (rev over log2 L bits). Span s < L then pairs slots p and
// p + s lane by lane, each lane a butterfly of its own.
//
// Loads the input in bit-reversed order into that layout. Slot p of every block comes from the
// M / L complex values that start at rev(p) (over log2 M bits): lane l of block blk's slot is the
// complex value l * R + rev(blk) among them, R = M / (L * L) the number of blocks. So the chunk is
// split into its 2R interleaved rows of real and imaginary parts, by transposes or by splits into
// even and odd lanes.
template <class V, int M>
DSP_INLINE void LoadBitReversed(const float* interleaved, const std::uint64_t* bitReverse, float* re, float* im) {
  constexpr int L = kLanes<V>;
  constexpr int kBlocks = M / (L * L);
  constexpr int kBlockBits = Log2(kBlocks);
  constexpr int kRows = 2 * kBlocks;  // floats from one lane of a slot to the next in the chunk
  for (int p = 0; p < L; ++p) {
    const float* chunk = interleaved + 2 * bitReverse[p];
    // Row j is the real (even j) or imaginary part of the values l * R + j / 2.
    const auto store = [&](int j, const V& v) DSP_LOOP {
      const int blk = kReversed<kBlockBits>[j / 2];
      Store(((j & 1) ? im : re) + (blk * L + p) * L, v);
    };
    if constexpr (kRows >= L) {
      for (int c = 0; c < kRows / L; ++c) {
        V rows[L];
        for (int i = 0; i < L; ++i) rows[i] = Load<V>(chunk + (i * (kRows / L) + c) * L);
        Transpose(rows);
        for (int t = 0; t < L; ++t) store(c * L + t, rows[t]);
      }
    } else {
      // log2(rows) rounds of even/odd splits, evens first, leave the rows in order.
      constexpr auto lanes = std::make_index_sequence<L>{};
      V v[kRows];
      for (int j = 0; j < kRows; ++j) v[j] = Load<V>(chunk + j * L);
      for (int round = 1; round < kRows; round *= 2) {
        V split[kRows];
        for (int i = 0; i < kRows / 2; ++i) {
          split[i] = EvenLanes(v[2 * i], v[2 * i + 1], lanes);
          split[kRows / 2 + i] = OddLanes(v[2 * i], v[2 * i + 1], lanes);
        }
        for (int j = 0; j < kRows; ++j) v[j] = split[j];
      }
      for (int j = 0; j < kRows; ++j) store(j, v[j]);
    }
  }
}

// The radix-2 butterflies of spans s and 2s on four elements (or slots) at a, b = a + s, c = a + 2s
// and d = a + 3s: (a, b) and (c, d) with the twiddle of span s, then (a, c) and (b, d) with those
// of span 2s. The four stay in registers for both spans.
template <class V>
DSP_INLINE void TwoSpansAt(float* re, float* im, int a, int b, int c, int d, const V& wr, const V& wi, const V& wrAC,
                           const V& wiAC, const V& wrBD, const V& wiBD) {
  V aRe = Load<V>(re + a), aIm = Load<V>(im + a), bRe = Load<V>(re + b), bIm = Load<V>(im + b);
  V cRe = Load<V>(re + c), cIm = Load<V>(im + c), dRe = Load<V>(re + d), dIm = Load<V>(im + d);
  Butterfly(wr, wi, aRe, aIm, bRe, bIm);
  Butterfly(wr, wi, cRe, cIm, dRe, dIm);
  Butterfly(wrAC, wiAC, aRe, aIm, cRe, cIm);
  Butterfly(wrBD, wiBD, bRe, bIm, dRe, dIm);
  Store(re + a, aRe), Store(im + a, aIm), Store(re + b, bRe), Store(im + b, bIm);
  Store(re + c, cRe), Store(im + c, cIm), Store(re + d, dRe), Store(im + d, dIm);
}

// One radix-2 butterfly on the elements (or slots) at a and b.
template <class V>
DSP_INLINE void SpanAt(float* re, float* im, int a, int b, const V& wr, const V& wi) {
  V aRe = Load<V>(re + a), aIm = Load<V>(im + a), bRe = Load<V>(re + b), bIm = Load<V>(im + b);
  Butterfly(wr, wi, aRe, aIm, bRe, bIm);
  Store(re + a, aRe), Store(im + a, aIm), Store(re + b, bRe), Store(im + b, bIm);
}

// Spans s and 2s (4s <= L) on the slots of every block; twiddle i of span s is the same for all
// lanes of a slot.
template <class V, int M>
DSP_INLINE void SlotSpanPair(float* re, float* im, int span, const PassTwiddles& t) {
  constexpr int L = kLanes<V>;
  for (int blk = 0; blk < M / (L * L); ++blk)
    for (int group = 0; group < L; group += 4 * span)
      for (int i = 0; i < span; ++i) {
        const int a = (blk * L + group + i) * L;
        TwoSpansAt(re, im, a, a + span * L, a + 2 * span * L, a + 3 * span * L, Load<V>(t.slotCos[span + i]),
                   Load<V>(t.slotSin[span + i]), Load<V>(t.slotCos[2 * span + i]), Load<V>(t.slotSin[2 * span + i]),
                   Load<V>(t.slotCos[3 * span + i]), Load<V>(t.slotSin[3 * span + i]));
      }
}

// One span s < L on the slots of every block.
template <class V, int M>
DSP_INLINE void SlotSpan(float* re, float* im, int span, const PassTwiddles& t) {
  constexpr int L = kLanes<V>;
  for (int blk = 0; blk < M / (L * L); ++blk)
    for (int group = 0; group < L; group += 2 * span)
      for (int i = 0; i < span; ++i) {
        const int a = (blk * L + group + i) * L;
        SpanAt(re, im, a, a + span * L, Load<V>(t.slotCos[span + i]), Load<V>(t.slotSin[span + i]));
      }
}

// The slots of every block back to natural order: after the transpose, row l holds the elements
// blk * L * L + rev(l) * L onwards.
template <class V, int M>
DSP_INLINE void SlotsToNatural(float* data) {
  constexpr int L = kLanes<V>;
  for (int blk = 0; blk < M / (L * L); ++blk) {
    float* block = data + blk * L * L;
    V rows[L];
    for (int p = 0; p < L; ++p) rows[p] = Load<V>(block + p * L);
    Transpose(rows);
    for (int l = 0; l < L; ++l) Store(block + kReversed<Log2(L)>[l] * L, rows[l]);
  }
}

// Spans s and 2s over groups of 4s in natural order (s >= L); the twiddles of a span stand in a row.
template <class V>
DSP_INLINE void SpanPair(float* re, float* im, int m, int span, const PassTwiddles& t) {
  for (int group = 0; group < m; group += 4 * span)
    for (int i = 0; i < span; i += kLanes<V>) {
      const int a = group + i;
      TwoSpansAt(re, im, a, a + span, a + 2 * span, a + 3 * span, Load<V>(t.cos + span + i),
                 Load<V>(t.sin + span + i), Load<V>(t.cos + 2 * span + i), Load<V>(t.sin + 2 * span + i),
                 Load<V>(t.cos + 3 * span + i), Load<V>(t.sin + 3 * span + i));
    }
}

// One span s >= L in natural order.
template <class V>
DSP_INLINE void Span(float* re, float* im, int m, int span, const PassTwiddles& t) {
  for (int group = 0; group < m; group += 2 * span)
    for (int i = 0; i < span; i += kLanes<V>)
      SpanAt(re, im, group + i, group + i + span, Load<V>(t.cos + span + i), Load<V>(t.sin + span + i));
}

// Every span in ascending order, 1 to M/2: those below the lane count on the slots, the others two
// at a time in natural order (and a last one alone when their number is odd).
template <class V, int M>
DSP_INLINE void Passes(const float* interleaved, const std::uint64_t* bitReverse, float* re, float* im,
                       const PassTwiddles& t) {
  constexpr int L = kLanes<V>;
  static_assert(M >= L * L, "a block of slots fits the transform");
  LoadBitReversed<V, M>(interleaved, bitReverse, re, im);
  int span = 1;
  for (; 4 * span <= L; span *= 4) SlotSpanPair<V, M>(re, im, span, t);
  if (span < L) {
    SlotSpan<V, M>(re, im, span, t);
    span *= 2;
  }
  SlotsToNatural<V, M>(re);
  SlotsToNatural<V, M>(im);
  for (; 4 * span <= M; span *= 4) SpanPair<V>(re, im, M, span, t);
  if (span < M) Span<V>(re, im, M, span, t);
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

// Bins k .. k + lanes - 1 of the packed spectrum that the inverse transforms, stored interleaved
// (real, imaginary) from packed + 2k.
template <class V>
DSP_INLINE void PackBins(const float* inRe, const float* inIm, const float* cosTable, const float* sinTable, int m,
                         int k, float* packed) {
  const int mirror = m - k - (kLanes<V> - 1);
  const V a = Load<V>(inRe + k), d = Reverse(Load<V>(inRe + mirror));
  const V b = Load<V>(inIm + k), e = -Reverse(Load<V>(inIm + mirror));
  const V c = Load<V>(cosTable + k), h = -Load<V>(sinTable + k);
  const V l = (a - d) * 0.5f;
  const V mm = (b - e) * 0.5f;
  const V zr = (a + d) * 0.5f - (h * l + c * mm);
  const V zi = c * l - h * mm + (b + e) * 0.5f;
  if constexpr (kLanes<V> == 1) {
    packed[2 * k] = zr;
    packed[2 * k + 1] = zi;
  } else {
    Store(packed + 2 * k, InterleaveLow(zr, zi));
    Store(packed + 2 * k + kLanes<V>, InterleaveHigh(zr, zi));
  }
}

}  // namespace

template <int N>
void RealFFT<N>::ComplexPasses(const float* interleaved, bool inverse) {
  const PassTwiddles t{mPassCos, inverse ? mPassSinInverse : mPassSin, mSlotCos,
                       inverse ? mSlotSinInverse : mSlotSin};
  RunOnPath(mPath,
            [&]<class V>() DSP_LOOP { Passes<V, M>(interleaved, mBitReverse, mWorkRe, mWorkIm, t); });
}

template <int N>
void RealFFT<N>::Forward(const float* input, float* outRe, float* outIm) {
  ComplexPasses(input, false);

  outRe[0] = mWorkRe[0] + mWorkIm[0];
  outRe[M] = mWorkRe[0] - mWorkIm[0];
  outIm[0] = 0.0f;
  outIm[M] = 0.0f;
  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    int k = 1;
    for (; k + kLanes<V> <= M; k += kLanes<V>) UnpackBins<V>(mWorkRe, mWorkIm, mCos, mSin, M, k, outRe, outIm);
    for (; k < M; ++k) UnpackBins<float>(mWorkRe, mWorkIm, mCos, mSin, M, k, outRe, outIm);
  });
}

template <int N>
void RealFFT<N>::Inverse(const float* inRe, const float* inIm, float* output) requires(N == 2048) {
  // The packed spectrum goes into the output, interleaved, until the passes have read it.
  {
    const float a = inRe[0], d = inRe[M], c = mCos[0], h = -mSin[0];
    const float l = (a - d) * 0.5f, m = (0.0f - 0.0f) * 0.5f;  // bin 0 without imaginary parts
    output[0] = (a + d) * 0.5f - (h * l + c * m);
    output[1] = c * l - h * m + (0.0f + 0.0f) * 0.5f;
  }
  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    int k = 1;
    for (; k + kLanes<V> <= M; k += kLanes<V>) PackBins<V>(inRe, inIm, mCos, mSin, M, k, output);
    for (; k < M; ++k) PackBins<float>(inRe, inIm, mCos, mSin, M, k, output);
  });
  ComplexPasses(output, true);

  constexpr float kScale = 1.0f / 1024.0f;  // 1/M: the packing already halved the spectrum
  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    for (int n = 0; n < M; n += kLanes<V>) {
      const V re = Load<V>(mWorkRe + n) * kScale, im = Load<V>(mWorkIm + n) * kScale;
      Store(output + 2 * n, InterleaveLow(re, im));
      Store(output + 2 * n + kLanes<V>, InterleaveHigh(re, im));
    }
  });
}

template class RealFFT<2048>;
template class RealFFT<512>;
