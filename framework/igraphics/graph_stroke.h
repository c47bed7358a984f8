#pragma once
// Strokes of graphs, polylines whose x never decreases (a spectrum, a response curve), drawn
// straight into an image's pixels. Cairo spends most of a live display's frame scan-converting
// such a line: the stroke's outline covers few pixels but spans the display's height, and its
// scan converter steps through every sub-row of it. The outline here is the one Cairo strokes
// (butt ends; mitre joins up to the limit, else bevels), its coverage the exact area.

#include <cstdint>
#include <vector>

#include "framework/igraphics/coverage_rasterizer.h"

namespace iplug::igraphics {

struct GraphStroke {
  double halfWidth = 0.5;  // device pixels
  double miterLimit = 10.0;
  bool miterJoins = true;  // else bevel joins
};

// Appends the outline of one stroked graph, given in device space, as one closed polygon: one
// side forward, the other back. Repeated points are skipped; a graph of one point has no outline.
// False, with the outline incomplete, where the graph turns so sharply between short segments
// that the stroke would cover some of itself twice: the outline here would not bound it exactly.
bool AppendGraphStrokeOutline(const std::vector<DevicePoint>& graph, const GraphStroke& stroke,
                              std::vector<DevicePoint>& outline);

// Premultiplied ARGB32 pixels, as a Cairo image surface holds them.
struct ImagePixels {
  std::uint32_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
};

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The colour as Cairo hands a solid source to its compositor: premultiplied, 8 bits a channel.
std::uint32_t PremultipliedPixel(double red, double green, double blue, double alpha);

// Composites the rasteriser's shape in a premultiplied colour over the pixels inside the clip
// rectangles (which do not overlap), as Cairo's OVER with a coverage mask does; the rasteriser is
// left empty.
void PaintCoverage(CoverageRasterizer& shape, std::uint32_t colour, const ImagePixels& image,
                   const std::vector<PixelRect>& clip);

}  // namespace iplug::igraphics
