#pragma once
// A solid premultiplied colour composited OVER premultiplied ARGB32 pixels as Cairo's compositor
// (pixman) does it, to the same rounding: along a run at one weight, or along a row of per-pixel
// masks. Wide vectors where the processor has them (AVX2, chosen once at run time), else SSE2;
// every path gives the same pixels.

#include <cstdint>

namespace iplug::igraphics {

// Each channel of the colour times mask / 255 (the colour at a pixel's coverage).
std::uint32_t WeightedColour(std::uint32_t colour, std::uint32_t mask);

// The source (already weighted) over each of n pixels.
void CompositeRun(std::uint32_t source, std::uint32_t* pixels, int n);

// The colour weighted by masks[i] over pixels[i], for i < n; a mask of 0 leaves its pixel as it
// was. The masks are consumed: all 0 afterwards.
void CompositeMasked(std::uint32_t colour, std::uint8_t* masks, std::uint32_t* pixels, int n);

}  // namespace iplug::igraphics
