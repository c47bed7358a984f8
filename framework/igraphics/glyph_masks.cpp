#include "framework/igraphics/glyph_masks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "framework/igraphics/font_store.h"

namespace iplug::igraphics {

DeviceBox DeviceBoxOf(const cairo_matrix_t& m, double x0, double y0, double x1, double y1) {
  DeviceBox box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
    cairo_matrix_transform_point(&m, &x, &y);
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

bool SplitGlyphOrigin(double deviceX, double deviceY, GlyphOrigin& origin) {
  // Far past any window's pixels, and still well inside an int and Cairo's fixed point.
  constexpr double kFarthest = 1e6;
  if (!(std::abs(deviceX) < kFarthest) || !(std::abs(deviceY) < kFarthest)) return false;
  const auto split = [](double v, int& whole, int& phase) {
    const double steps = std::floor(v * kGlyphPhaseSteps + 0.5);
    const double pixel = std::floor(steps / kGlyphPhaseSteps);
    whole = int(pixel);
    phase = int(steps - pixel * kGlyphPhaseSteps);
  };
  split(deviceX, origin.x, origin.phaseX);
  split(deviceY, origin.y, origin.phaseY);
  return true;
}

namespace {

// The face, the em size and the transform: what the glyphs' pixels depend on besides the glyphs.
void AssignFontKey(const FontFace& font, cairo_scaled_font_t* scaledFont, ShapeMaskCache::Key& key) {
  cairo_matrix_t fontMatrix, ctm;
  cairo_scaled_font_get_font_matrix(scaledFont, &fontMatrix);
  cairo_scaled_font_get_ctm(scaledFont, &ctm);
  // Faces live until the process ends, so the address names one for good; it is far below 2^53,
  // where a double holds every integer.
  const double face = double(reinterpret_cast<std::uintptr_t>(font.face));
  key.assign({face, fontMatrix.xx, fontMatrix.yx, fontMatrix.xy, fontMatrix.yy, ctm.xx, ctm.yx, ctm.xy, ctm.yy});
}

}  // namespace

void MakeGlyphMaskKey(const FontFace& font, cairo_scaled_font_t* scaledFont, unsigned long glyph,
                      const GlyphOrigin& origin, ShapeMaskCache::Key& key) {
  AssignFontKey(font, scaledFont, key);
  key.insert(key.end(), {double(glyph), double(origin.phaseX), double(origin.phaseY)});
}

void MakeTextMaskKey(const FontFace& font, cairo_scaled_font_t* scaledFont, const std::string& text,
                     double fractionX, double fractionY, ShapeMaskCache::Key& key) {
  AssignFontKey(font, scaledFont, key);
  key.insert(key.end(), {fractionX, fractionY, double(text.size())});
  // Six bytes a value: a whole number below 2^48, which a double holds exactly.
  constexpr std::size_t kBytesPerValue = 6;
  for (std::size_t i = 0; i < text.size(); i += kBytesPerValue) {
    std::uint64_t packed = 0;
    for (std::size_t b = i; b < std::min(text.size(), i + kBytesPerValue); ++b)
      packed = packed << 8 | static_cast<unsigned char>(text[b]);
    key.push_back(double(packed));
  }
}

cairo_surface_t* RenderGlyphMask(cairo_scaled_font_t* scaledFont, unsigned long glyph, const GlyphOrigin& origin,
                                 int& left, int& top) {
  left = top = 0;
  const cairo_glyph_t atOrigin{glyph, 0.0, 0.0};
  cairo_text_extents_t ink;
  cairo_scaled_font_glyph_extents(scaledFont, &atOrigin, 1, &ink);
  if (cairo_scaled_font_status(scaledFont) != CAIRO_STATUS_SUCCESS) return nullptr;
  if (!(ink.width > 0.0) || !(ink.height > 0.0)) return cairo_image_surface_create(CAIRO_FORMAT_A8, 0, 0);

  // The scaled font's transform (it has no translation) moved to the phase: the glyph's outline at
  // the size the frame draws it, in pixels from the origin's whole pixel.
  cairo_matrix_t placed;
  cairo_scaled_font_get_ctm(scaledFont, &placed);
  placed.x0 = double(origin.phaseX) / kGlyphPhaseSteps;
  placed.y0 = double(origin.phaseY) / kGlyphPhaseSteps;
  // The ink box with a pixel to spare each side: the extents come from the glyph's metrics, which
  // FreeType keeps in 64ths of a pixel.
  const DeviceBox box =
      DeviceBoxOf(placed, ink.x_bearing, ink.y_bearing, ink.x_bearing + ink.width, ink.y_bearing + ink.height);
  left = int(std::floor(box.left)) - 1;
  top = int(std::floor(box.top)) - 1;
  const int width = int(std::ceil(box.right)) + 1 - left, height = int(std::ceil(box.bottom)) + 1 - top;

  // On a context of the mask's own: Cairo leaves out of a glyph path every glyph far outside the
  // context's clip, and the frame's clip may lie anywhere.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(surface);
  placed.x0 -= left;
  placed.y0 -= top;
  cairo_set_matrix(cr, &placed);
  cairo_set_scaled_font(cr, scaledFont);
  cairo_glyph_path(cr, &atOrigin, 1);
  PaintShapePath(cr, ShapePaint{});
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace iplug::igraphics
