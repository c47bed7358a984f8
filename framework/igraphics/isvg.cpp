/*
 * Parses SVG bytes with librsvg and works out the document's size in pixels. Any failure (no
 * bytes, a parse error, or a size that is not positive and finite) returns a default ISVG with no
 * handle. On success the handle goes into a shared pointer whose deleter drops the librsvg
 * reference.
 */
#include "framework/igraphics/isvg.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>

namespace iplug::igraphics {
namespace {

// Pixels per unit at the given resolution; "px" is one pixel whatever the resolution.
double PixelsPerUnit(const char* units, double dpi) {
  if (!units || std::strcmp(units, "px") == 0) return 1.0;
  if (std::strcmp(units, "pt") == 0) return dpi / 72.0;
  if (std::strcmp(units, "in") == 0) return dpi;
  if (std::strcmp(units, "mm") == 0) return dpi / 25.4;
  if (std::strcmp(units, "cm") == 0) return dpi / 2.54;
  return 1.0;
}

}  // namespace

ISVG ISVG::FromData(std::span<const unsigned char> data, const char* units, float dpi) {
  ISVG svg;
  if (data.empty()) return svg;
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(data.data(), data.size(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return svg;
  }
  // A dpi that is zero, negative or NaN falls back to 72.
  const double resolution = dpi > 0.f && std::isfinite(dpi) ? dpi : 72.0;
  rsvg_handle_set_dpi(handle, resolution);

  double w = 0.0, h = 0.0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    // Only a viewBox: its numbers are user units, taken as the given unit.
    gboolean hasW = FALSE, hasH = FALSE, hasViewBox = FALSE;
    RsvgLength lw, lh;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
    if (hasViewBox) {
      // Example: a viewBox 50 wide with units "in" at 96 dpi gives 50 x 96 = 4800 pixels.
      const double k = PixelsPerUnit(units, resolution);
      w = viewBox.width * k;
      h = viewBox.height * k;
    }
  }
  // The negated comparisons also reject NaN, since NaN fails every comparison.
  if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h)) {
    g_object_unref(handle);
    return svg;
  }
  svg.mHandle.reset(handle, [](RsvgHandle* p) { g_object_unref(p); });
  svg.mWidth = static_cast<float>(w);
  svg.mHeight = static_cast<float>(h);
  return svg;
}

}  // namespace iplug::igraphics
