#include "framework/igraphics/coverage_paint.h"

#include <algorithm>

#include "framework/igraphics/coverage_composite.h"
#include "framework/igraphics/coverage_composite_kernels.h"

namespace iplug::igraphics {
namespace {

// Stretches this long are composited at once; shorter ones (a curve's edge pixels, one or two
// wide) gather in a row of masks composited together. Also the widest gap a gathered stretch
// bridges: its pixels are masked 0 and stay as they are.
constexpr int kLongStretch = 16;
// A gathered stretch is composited in whole steps of the widest vector where the row allows.
constexpr int kVectorPixels = 8;

// The shape swept inside the one clip rectangle, each stretch composited where it comes: run
// composites a long one, masked a group of short ones (its masks padded with 0 to whole vectors).
template <class Run, class Masked>
__attribute__((always_inline)) inline void PaintInside(CoverageRasterizer& shape, std::uint32_t colour,
                                                       const ImagePixels& image, std::vector<std::uint8_t>& masks,
                                                       Run&& run, Masked&& masked) {
  const auto row = [&](int y) { return image.data + std::size_t(y) * std::size_t(image.stride); };
  shape.SweepMasks(
      masks.data(), kLongStretch, kLongStretch,
      [&](int y, int x0, int x1, std::uint32_t mask) { run(composite::Weighted(colour, mask), row(y) + x0, x1 - x0); },
      [&](int y, int x0, int x1) {
        const int padded = x0 + (x1 - x0 + kVectorPixels - 1) / kVectorPixels * kVectorPixels;
        masked(colour, masks.data() + x0, row(y) + x0, (padded <= image.width ? padded : x1) - x0);
      });
}

#if defined(__x86_64__)
// All of it compiled for AVX2, the compositing inside the sweep's loop rather than a call away.
__attribute__((target("avx2"), flatten)) void PaintInsideWithAvx2(CoverageRasterizer& shape, std::uint32_t colour,
                                                                  const ImagePixels& image,
                                                                  std::vector<std::uint8_t>& masks) {
  PaintInside(shape, colour, image, masks, composite::RunWithAvx2, composite::MaskedWithAvx2);
}
#endif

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
                   const std::vector<PixelRect>& clip, std::vector<std::uint8_t>& masks) {
  if (image.width <= 0) return;
  if (masks.size() < std::size_t(image.width)) masks.resize(std::size_t(image.width), 0);
  int spanY = -1, spanStart = 0, spanEnd = 0;
  const auto flush = [&] {
    if (spanEnd > spanStart) {
      // The masks past the stretch are 0: rounding its length up changes no pixel.
      const int padded = spanStart + (spanEnd - spanStart + kVectorPixels - 1) / kVectorPixels * kVectorPixels;
      const int end = padded <= image.width ? padded : spanEnd;
      CompositeMasked(colour, masks.data() + spanStart,
                      image.data + std::size_t(spanY) * std::size_t(image.stride) + spanStart, end - spanStart);
    }
    spanStart = spanEnd = 0;
  };
  const auto paint = [&](int y, int from, int to, std::uint32_t mask) {
    if (to - from >= kLongStretch) {
      CompositeRun(WeightedColour(colour, mask), image.data + std::size_t(y) * std::size_t(image.stride) + from,
                   to - from);
      return;
    }
    // Stretches come left to right within a clip rectangle; a wide gap or another rectangle
    // starts a new one.
    if (y != spanY || (spanEnd > spanStart && (from < spanEnd || from > spanEnd + kLongStretch))) {
      flush();
      spanY = y;
    }
    if (spanEnd == spanStart) spanStart = from;
    for (int x = from; x < to; ++x) masks[std::size_t(x)] = std::uint8_t(mask);
    spanEnd = to;
  };
  // The rasteriser's rows and columns are those of the clip, inside the image: with one rectangle
  // every stretch lies inside it, and the sweep writes the short ones' masks itself.
  if (clip.size() == 1 &&
      shape.WantedWithin(std::max(clip[0].left, 0), std::max(clip[0].top, 0), std::min(clip[0].right, image.width),
                         std::min(clip[0].bottom, image.height))) {
#if defined(__x86_64__)
    if (composite::HasAvx2()) {
      PaintInsideWithAvx2(shape, colour, image, masks);
    } else {
      PaintInside(shape, colour, image, masks, composite::RunWithSse2, composite::MaskedWithSse2);
    }
#else
    PaintInside(shape, colour, image, masks, composite::RunScalar, composite::MaskedScalar);
#endif
    return;
  }
  shape.Sweep([&](int y, int x0, int x1, float coverage) {
    const auto mask = std::uint32_t(coverage * 255.f + 0.5f);
    if (mask == 0 || y < 0 || y >= image.height) return;
    for (const PixelRect& r : clip) {
      if (y < r.top || y >= r.bottom) continue;
      const int from = std::max({x0, r.left, 0}), to = std::min({x1, r.right, image.width});
      if (from < to) paint(y, from, to, mask);
    }
  });
  flush();
}

}  // namespace iplug::igraphics
