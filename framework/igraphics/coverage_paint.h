#pragma once
// Coverage painted straight into an image's pixels: a shape from the coverage rasteriser,
// composited in a solid colour as Cairo's OVER with a coverage mask composites it.

#include <cstdint>
#include <vector>

#include "framework/igraphics/coverage_rasterizer.h"
#include "framework/igraphics/icolor.h"
#include "framework/igraphics/pixel_rect.h"

namespace iplug::igraphics {

// Premultiplied ARGB32 pixels, as a Cairo image surface holds them.
struct ImagePixels {
  std::uint32_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
};

// The colour as Cairo hands a solid source to its compositor: premultiplied, 8 bits a channel.
std::uint32_t PremultipliedPixel(const SourceColor& color);

// Composites the rasteriser's shape in a premultiplied colour over the pixels inside the clip
// rectangles (which do not overlap); the rasteriser is left empty. masks is a row of the caller's,
// all 0, kept for the next call (grown to the image's width, left all 0).
void PaintCoverage(CoverageRasterizer& shape, std::uint32_t colour, const ImagePixels& image,
                   const std::vector<PixelRect>& clip, std::vector<std::uint8_t>& masks);

}  // namespace iplug::igraphics
