#include "framework/igraphics/coverage_paint.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace iplug::igraphics {
namespace {

// Each channel of x times a / 255, rounded as pixman rounds.
std::uint32_t MulUn8x4(std::uint32_t x, std::uint32_t a) {
  std::uint32_t rb = (x & 0xff00ffu) * a + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
  std::uint32_t ag = ((x >> 8) & 0xff00ffu) * a + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
  return rb | ag;
}

// Each channel of x plus that of y, at most 255.
std::uint32_t AddUn8x4Saturated(std::uint32_t x, std::uint32_t y) {
  std::uint32_t rb = (x & 0xff00ffu) + (y & 0xff00ffu);
  rb = (rb | (0x1000100u - ((rb >> 8) & 0xff00ffu))) & 0xff00ffu;
  std::uint32_t ag = ((x >> 8) & 0xff00ffu) + ((y >> 8) & 0xff00ffu);
  ag = (ag | (0x1000100u - ((ag >> 8) & 0xff00ffu))) & 0xff00ffu;
  return rb | (ag << 8);
}

// Source over destination, the source already weighted by its coverage (pixman's rounding).
std::uint32_t Over(std::uint32_t source, std::uint32_t destination) {
  return AddUn8x4Saturated(source, MulUn8x4(destination, 255u - (source >> 24)));
}

// Source over each of n pixels. A fill's inside is long runs of one source, four pixels at a time
// here with the same rounding.
void OverRun(std::uint32_t source, std::uint32_t* pixels, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i inverse = _mm_set1_epi16(short(255u - (source >> 24)));
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i repeated = _mm_set1_epi32(int(source));
  for (; i + 4 <= n; i += 4) {
    // Each channel d · (255 − source alpha) / 255, rounded as MulUn8x4 rounds: the products
    // (at most 65025 + 128) fit 16 bits.
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse), half);
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse), half);
    low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
    high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_adds_epu8(_mm_packus_epi16(low, high), repeated));
  }
#endif
  for (; i < n; ++i) pixels[i] = Over(source, pixels[i]);
}

}  // namespace

std::uint32_t PremultipliedPixel(const SourceColor& color) {
  // Cairo keeps 16 bits a channel, rounded; its compositor takes the upper 8.
  const auto channel = [alpha = color.alpha](double v) {
    return std::uint32_t(std::clamp(v * alpha, 0.0, 1.0) * 65535.0 + 0.5) >> 8;
  };
  const std::uint32_t a = std::uint32_t(std::clamp(color.alpha, 0.0, 1.0) * 65535.0 + 0.5) >> 8;
  return a << 24 | channel(color.red) << 16 | channel(color.green) << 8 | channel(color.blue);
}

void PaintCoverage(CoverageRasterizer& shape, std::uint32_t colour, const ImagePixels& image,
                   const std::vector<PixelRect>& clip) {
  shape.Sweep([&](int y, int x0, int x1, float coverage) {
    const auto mask = std::uint32_t(coverage * 255.f + 0.5f);
    if (mask == 0 || y < 0 || y >= image.height) return;
    const std::uint32_t source = mask >= 255 ? colour : MulUn8x4(colour, mask);
    std::uint32_t* row = image.data + std::size_t(y) * std::size_t(image.stride);
    for (const PixelRect& r : clip) {
      if (y < r.top || y >= r.bottom) continue;
      const int from = std::max({x0, r.left, 0}), to = std::min({x1, r.right, image.width});
      if (from < to) OverRun(source, row + from, to - from);
    }
  });
}

}  // namespace iplug::igraphics
