/*
 * Forwards to the inline kernels. On x86-64 it picks the AVX2 or SSE2 versions by a processor
 * check, and elsewhere it uses the scalar versions.
 */
#include "framework/igraphics/coverage_composite.h"

#include "framework/igraphics/coverage_composite_kernels.h"

namespace iplug::igraphics {

std::uint32_t WeightedColour(std::uint32_t colour, std::uint32_t mask) { return composite::Weighted(colour, mask); }

void CompositeRun(std::uint32_t source, std::uint32_t* pixels, int n) {
#if defined(__x86_64__)
  // HasAvx2 asks the processor only on its first call and caches the answer, so each composite
  // after that only reads a flag.
  if (composite::HasAvx2()) {
    composite::RunWithAvx2(source, pixels, n);
  } else {
    composite::RunWithSse2(source, pixels, n);
  }
#else
  composite::RunScalar(source, pixels, n);
#endif
}

void CompositeMasked(std::uint32_t colour, std::uint8_t* masks, std::uint32_t* pixels, int n) {
#if defined(__x86_64__)
  if (composite::HasAvx2()) {
    composite::MaskedWithAvx2(colour, masks, pixels, n);
  } else {
    composite::MaskedWithSse2(colour, masks, pixels, n);
  }
#else
  composite::MaskedScalar(colour, masks, pixels, n);
#endif
}

}  // namespace iplug::igraphics
