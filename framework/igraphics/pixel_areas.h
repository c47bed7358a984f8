#pragma once
// Rectangles as a set of whole device pixels: what the frame clips to and what a backend sends,
// each pixel once.

#include <vector>

#include "framework/igraphics/irect.h"

namespace iplug::igraphics {

// The pixels of the areas (each widened to whole pixels) less those of the taken ones (whole
// pixels already), as rectangles that do not overlap.
std::vector<IRECT> DisjointPixelAreas(const std::vector<IRECT>& areas, const std::vector<IRECT>& taken = {});

}  // namespace iplug::igraphics
