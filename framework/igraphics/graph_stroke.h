#pragma once
// The outlines of stroked graphs, polylines whose x never decreases (a spectrum, a response
// curve), for the layer's own rasteriser: the outline Cairo strokes (butt ends; mitre joins up to
// the limit, else bevels), as one polygon that covers no part of the stroke twice.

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

}  // namespace iplug::igraphics
