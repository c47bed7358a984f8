/*
 * Turns rectangles into sets of whole pixels with a Cairo region. The areas, widened, are united;
 * the taken rectangles are cut out; and the region's own rectangles, which never overlap, are
 * returned.
 */
#include "framework/igraphics/pixel_areas.h"

#include <cairo.h>

namespace iplug::igraphics {
namespace {

cairo_rectangle_int_t ToCairoRect(const IRECT& r) { return {int(r.L), int(r.T), int(r.W()), int(r.H())}; }

}  // namespace

std::vector<IRECT> DisjointPixelAreas(const std::vector<IRECT>& areas, const std::vector<IRECT>& taken) {
  cairo_region_t* region = cairo_region_create();
  for (const IRECT& a : areas) {
    const cairo_rectangle_int_t r = ToCairoRect(a.GetPixelAligned());
    cairo_region_union_rectangle(region, &r);
  }
  for (const IRECT& t : taken) {
    // Taken rectangles are cut out as given, without widening. They are expected to be whole
    // pixels already.
    const cairo_rectangle_int_t r = ToCairoRect(t);
    cairo_region_subtract_rectangle(region, &r);
  }
  std::vector<IRECT> rects;
  for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    rects.push_back({float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height)});
  }
  cairo_region_destroy(region);
  return rects;
}

}  // namespace iplug::igraphics
