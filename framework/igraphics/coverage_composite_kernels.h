#pragma once
// The compositing arithmetic of coverage_composite.h, inline, for the painters that composite
// many short stretches a frame (a call each would cost more than the stretch): pixman's rounding
// in scalar steps, SSE2 and AVX2 vectors, and whole stretches in each.

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace iplug::igraphics::composite {

// Each channel of x times a / 255, rounded as pixman rounds.
inline std::uint32_t MulUn8x4(std::uint32_t x, std::uint32_t a) {
  std::uint32_t rb = (x & 0xff00ffu) * a + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
  std::uint32_t ag = ((x >> 8) & 0xff00ffu) * a + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
  return rb | ag;
}

// Each channel of the colour times mask / 255 (the colour at a pixel's coverage).
inline std::uint32_t Weighted(std::uint32_t colour, std::uint32_t mask) {
  return mask >= 255 ? colour : MulUn8x4(colour, mask);
}

// Each channel of x plus that of y, at most 255.
inline std::uint32_t AddUn8x4Saturated(std::uint32_t x, std::uint32_t y) {
  std::uint32_t rb = (x & 0xff00ffu) + (y & 0xff00ffu);
  rb = (rb | (0x1000100u - ((rb >> 8) & 0xff00ffu))) & 0xff00ffu;
  std::uint32_t ag = ((x >> 8) & 0xff00ffu) + ((y >> 8) & 0xff00ffu);
  ag = (ag | (0x1000100u - ((ag >> 8) & 0xff00ffu))) & 0xff00ffu;
  return rb | (ag << 8);
}

// Source over destination, the source already weighted by its coverage (pixman's rounding).
inline std::uint32_t Over(std::uint32_t source, std::uint32_t destination) {
  return AddUn8x4Saturated(source, MulUn8x4(destination, 255u - (source >> 24)));
}

inline void RunTail(std::uint32_t source, std::uint32_t* pixels, int from, int n) {
  for (int i = from; i < n; ++i) pixels[i] = Over(source, pixels[i]);
}

inline void MaskedTail(std::uint32_t colour, std::uint8_t* masks, std::uint32_t* pixels, int from, int n) {
  for (int i = from; i < n; ++i) {
    if (masks[i] != 0) pixels[i] = Over(Weighted(colour, masks[i]), pixels[i]);
    masks[i] = 0;
  }
}

#if defined(__x86_64__)
// The vector steps below hold 8-bit channels in 16-bit lanes: t = x · m + 128 is at most 65153,
// and (t + t / 256) / 256, MulUn8x4's rounding of x · m / 255, is t · 257 / 65536 (t is whole, so
// the fraction t / 256 drops cannot carry): the high half of an unsigned 16-bit product.
constexpr short kRoundingMultiplier = 257;

inline __m128i Times(__m128i x, __m128i m) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, m), _mm_set1_epi16(0x80));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(kRoundingMultiplier));
}

// 255 − each pixel's alpha (its fourth lane), over all four of its lanes.
inline __m128i InverseAlpha(__m128i source) {
  return _mm_sub_epi16(_mm_set1_epi16(0xFF), _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF));
}

inline int RunSse2(std::uint32_t source, std::uint32_t* pixels, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i inverse = _mm_set1_epi16(short(255u - (source >> 24)));
  const __m128i repeated = _mm_set1_epi32(int(source));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    const __m128i low = Times(_mm_unpacklo_epi8(d, zero), inverse);
    const __m128i high = Times(_mm_unpackhi_epi8(d, zero), inverse);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_adds_epu8(_mm_packus_epi16(low, high), repeated));
  }
  return i;
}

inline int MaskedSse2(std::uint32_t colour, std::uint8_t* masks, std::uint32_t* pixels, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint32_t four;
    std::memcpy(&four, masks + i, sizeof four);
    if (four == 0) continue;
    std::memset(masks + i, 0, sizeof four);
    // The masks spread over their pixels' four lanes, two pixels a register.
    const __m128i m16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero);
    const __m128i m32 = _mm_unpacklo_epi16(m16, m16);
    const __m128i sourceLow = Times(colour16, _mm_unpacklo_epi32(m32, m32));
    const __m128i sourceHigh = Times(colour16, _mm_unpackhi_epi32(m32, m32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    const __m128i low = Times(_mm_unpacklo_epi8(d, zero), InverseAlpha(sourceLow));
    const __m128i high = Times(_mm_unpackhi_epi8(d, zero), InverseAlpha(sourceHigh));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i),
                     _mm_adds_epu8(_mm_packus_epi16(low, high), _mm_packus_epi16(sourceLow, sourceHigh)));
  }
  return i;
}

// The same steps eight pixels at a time: AVX2 works in two 128-bit halves, which keep the order
// of the SSE2 steps within each half.
__attribute__((target("avx2"))) inline __m256i Times(__m256i x, __m256i m) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, m), _mm256_set1_epi16(0x80));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(kRoundingMultiplier));
}

__attribute__((target("avx2"))) inline __m256i InverseAlpha(__m256i source) {
  return _mm256_sub_epi16(_mm256_set1_epi16(0xFF),
                          _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xFF), 0xFF));
}

__attribute__((target("avx2"))) inline int RunAvx2(std::uint32_t source, std::uint32_t* pixels, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i inverse = _mm256_set1_epi16(short(255u - (source >> 24)));
  const __m256i repeated = _mm256_set1_epi32(int(source));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
    const __m256i low = Times(_mm256_unpacklo_epi8(d, zero), inverse);
    const __m256i high = Times(_mm256_unpackhi_epi8(d, zero), inverse);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i),
                        _mm256_adds_epu8(_mm256_packus_epi16(low, high), repeated));
  }
  return i;
}

__attribute__((target("avx2"))) inline int MaskedAvx2(std::uint32_t colour, std::uint8_t* masks, std::uint32_t* pixels,
                                               int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i colour16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(colour)), zero);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, masks + i, sizeof eight);
    if (eight == 0) continue;
    std::memset(masks + i, 0, sizeof eight);
    // Each mask in both 16-bit halves of its pixel's 32-bit lane, then over the pixel's four.
    const __m256i m = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight)));
    const __m256i m32 = _mm256_or_si256(m, _mm256_slli_epi32(m, 16));
    const __m256i sourceLow = Times(colour16, _mm256_unpacklo_epi32(m32, m32));
    const __m256i sourceHigh = Times(colour16, _mm256_unpackhi_epi32(m32, m32));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
    const __m256i low = Times(_mm256_unpacklo_epi8(d, zero), InverseAlpha(sourceLow));
    const __m256i high = Times(_mm256_unpackhi_epi8(d, zero), InverseAlpha(sourceHigh));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i),
                        _mm256_adds_epu8(_mm256_packus_epi16(low, high), _mm256_packus_epi16(sourceLow, sourceHigh)));
  }
  return i;
}

inline bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#endif

// Over an opaque source the destination counts 0 times: every pixel becomes the source.
inline bool FillsOpaque(std::uint32_t source, std::uint32_t* pixels, int n) {
  if (source >> 24 != 255u) return false;
  std::fill_n(pixels, n > 0 ? n : 0, source);
  return true;
}

// Whole stretches: CompositeRun's and CompositeMasked's work with the vectors of one kind.
inline void RunScalar(std::uint32_t source, std::uint32_t* pixels, int n) {
  if (!FillsOpaque(source, pixels, n)) RunTail(source, pixels, 0, n);
}
inline void MaskedScalar(std::uint32_t colour, std::uint8_t* masks, std::uint32_t* pixels, int n) {
  MaskedTail(colour, masks, pixels, 0, n);
}

#if defined(__x86_64__)
inline void RunWithSse2(std::uint32_t source, std::uint32_t* pixels, int n) {
  if (FillsOpaque(source, pixels, n)) return;
  RunTail(source, pixels, RunSse2(source, pixels, n), n);
}
inline void MaskedWithSse2(std::uint32_t colour, std::uint8_t* masks, std::uint32_t* pixels, int n) {
  const int done = MaskedSse2(colour, masks, pixels, n);
  if (done < n) MaskedTail(colour, masks, pixels, done, n);
}
__attribute__((target("avx2"))) inline void RunWithAvx2(std::uint32_t source, std::uint32_t* pixels, int n) {
  if (FillsOpaque(source, pixels, n)) return;
  int done = RunAvx2(source, pixels, n);
  if (n - done >= 4) done += RunSse2(source, pixels + done, n - done);
  RunTail(source, pixels, done, n);
}
__attribute__((target("avx2"))) inline void MaskedWithAvx2(std::uint32_t colour, std::uint8_t* masks,
                                                           std::uint32_t* pixels, int n) {
  int done = MaskedAvx2(colour, masks, pixels, n);
  if (n - done >= 4) done += MaskedSse2(colour, masks + done, pixels + done, n - done);
  if (done < n) MaskedTail(colour, masks, pixels, done, n);
}
#endif

}  // namespace iplug::igraphics::composite
