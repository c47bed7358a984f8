// Text. A text is laid out once, on a measuring context of its own: its glyphs and their pen
// positions. The width measured is the sum of those advances, and the frame draws each glyph at its
// pen position unrounded, through a coverage mask made for the glyph at its sub-pixel phase
// (glyph_masks.h); Cairo's own glyph drawing would round every origin to a whole pixel.

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "framework/igraphics/cairo_state.h"
#include "framework/igraphics/font_store.h"
#include "framework/igraphics/glyph_masks.h"
#include "framework/igraphics/painter.h"

namespace iplug::igraphics {
namespace {

// An em beyond this many pixels is no text a screen shows; FreeType's sizes stop at 65535 pixels,
// and past them Cairo leaves its context in error, which would end all drawing on it.
constexpr double kLargestEmPixels = 16384.0;
// Larger text is filled from its outlines: a mask per glyph and phase would cost about what the
// fill does, and hold many more pixels.
constexpr double kLargestMaskedEmPixels = 128.0;

void SetTextFont(cairo_t* cr, const FontFace& font, double emSize) {
  cairo_set_font_face(cr, font.face);
  cairo_set_font_size(cr, emSize);
}

// The most that m stretches any length.
double LargestStretch(const cairo_matrix_t& m) { return std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy)); }

// Adds the A8 mask, its top left at (x, y), to the run's coverage at (left, top), at most 255 a
// pixel, as Cairo adds a text's glyphs into one mask.
void AddCoverage(cairo_surface_t* mask, int x, int y, unsigned char* run, int stride, int left, int top, int width,
                 int height) {
  const int maskStride = cairo_image_surface_get_stride(mask);
  const unsigned char* maskData = cairo_image_surface_get_data(mask);
  const int x0 = std::max(x, left), x1 = std::min(x + cairo_image_surface_get_width(mask), left + width);
  const int y0 = std::max(y, top), y1 = std::min(y + cairo_image_surface_get_height(mask), top + height);
  for (int row = y0; row < y1; ++row) {
    const unsigned char* from = maskData + std::size_t(row - y) * std::size_t(maskStride) + (x0 - x);
    unsigned char* to = run + std::size_t(row - top) * std::size_t(stride) + (x0 - left);
    for (int i = 0; i < x1 - x0; ++i) to[i] = static_cast<unsigned char>(std::min(255, to[i] + from[i]));
  }
}

}  // namespace

void Painter::SetTextOptions(cairo_t* cr) {
  // Unhinted outlines and metrics: glyphs keep their design widths at every size and scale.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

const Painter::TextLayout& Painter::LayOutText(const FontFace& font, float lineHeight,
                                                const std::string& validUtf8) const {
  TextLayout& layout = mLayout;
  if (layout.font == &font && layout.lineHeight == lineHeight && layout.text == validUtf8) return layout;
  layout.font = &font;
  layout.lineHeight = lineHeight;
  layout.text = validUtf8;
  layout.glyphs.clear();
  layout.advance = 0.0;
  const double em = font.EmSizeForLineHeight(lineHeight);
  if (validUtf8.empty() || validUtf8.size() > std::size_t(INT_MAX) || !(em > 0.0) || !(em <= kLargestEmPixels))
    return layout;

  if (!mMeasureCr) {
    cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    mMeasureCr = cairo_create(one);
    cairo_surface_destroy(one);
    SetTextOptions(mMeasureCr);
  }
  SetTextFont(mMeasureCr, font, em);
  cairo_scaled_font_t* scaledFont = cairo_get_scaled_font(mMeasureCr);
  // A character is at least one byte, so the buffer has room for every glyph and Cairo fills it.
  layout.glyphs.resize(validUtf8.size());
  cairo_glyph_t* glyphs = layout.glyphs.data();
  int count = int(layout.glyphs.size());
  const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
      scaledFont, 0.0, 0.0, validUtf8.data(), int(validUtf8.size()), &glyphs, &count, nullptr, nullptr, nullptr);
  if (glyphs != layout.glyphs.data()) {  // an array of Cairo's after all
    if (status == CAIRO_STATUS_SUCCESS) layout.glyphs.assign(glyphs, glyphs + count);
    cairo_glyph_free(glyphs);
  }
  if (status != CAIRO_STATUS_SUCCESS || count <= 0) {
    layout.glyphs.clear();
    return layout;
  }
  layout.glyphs.resize(std::size_t(count));
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(scaledFont, layout.glyphs.data(), count, &extents);
  layout.advance = extents.x_advance;
  return layout;
}

float Painter::MeasureText(const FontFace& font, float lineHeight, const std::string& validUtf8) const {
  return static_cast<float>(LayOutText(font, lineHeight, validUtf8).advance);
}

void Painter::DrawText(const FontFace& font, const IText& text, const std::string& validUtf8, const IRECT& bounds,
                       float left, float top, const IBlend* blend) {
  const TextLayout& layout = LayOutText(font, text.mSize, validUtf8);
  if (layout.glyphs.empty()) return;
  cairo_save(mCr);
  if (text.mAngle != 0.f) {
    cairo_translate(mCr, bounds.MW(), bounds.MH());
    cairo_rotate(mCr, double(text.mAngle) * std::numbers::pi / 180.0);
    cairo_translate(mCr, -bounds.MW(), -bounds.MH());
  }
  const double em = font.EmSizeForLineHeight(text.mSize);
  cairo_matrix_t ctm;
  cairo_get_matrix(mCr, &ctm);
  const double deviceEm = em * LargestStretch(ctm);
  if (deviceEm > 0.0 && deviceEm <= kLargestEmPixels) {
    SetTextFont(mCr, font, em);
    SetSource(mCr, text.mFGColor, blend);
    const double baseline = top + font.ascender * em;
    if (deviceEm <= kLargestMaskedEmPixels)
      PaintGlyphMasks(font, layout, left, baseline);
    else
      FillGlyphOutlines(layout, left, baseline);
  }
  cairo_new_path(mCr);
  cairo_restore(mCr);
}

void Painter::PaintGlyphMasks(const FontFace& font, const TextLayout& layout, double originX, double originY) {
  cairo_scaled_font_t* scaledFont = cairo_get_scaled_font(mCr);
  if (cairo_scaled_font_status(scaledFont) != CAIRO_STATUS_SUCCESS) return;
  cairo_matrix_t ctm;
  cairo_get_matrix(mCr, &ctm);
  double x1, y1, x2, y2;
  cairo_clip_extents(mCr, &x1, &y1, &x2, &y2);
  const DeviceBox clipBox = DeviceBoxOf(ctm, x1, y1, x2, y2);
  if (!(clipBox.right > clipBox.left) || !(clipBox.bottom > clipBox.top)) return;
  // The clip's whole pixels, kept inside any window so that they fit an int.
  constexpr double kFarthest = 1e6;
  const int clipLeft = int(std::floor(std::max(clipBox.left, -kFarthest)));
  const int clipTop = int(std::floor(std::max(clipBox.top, -kFarthest)));
  const int clipRight = int(std::ceil(std::min(clipBox.right, kFarthest)));
  const int clipBottom = int(std::ceil(std::min(clipBox.bottom, kFarthest)));

  // How far from its origin a glyph of the face may reach in device pixels: glyphs that cannot
  // reach the clip are passed over before any mask is looked for.
  const double em = font.EmSizeForLineHeight(layout.lineHeight);
  cairo_matrix_t linear = ctm;
  linear.x0 = linear.y0 = 0.0;
  const DeviceBox reach =
      DeviceBoxOf(linear, em * font.inkLeft, -em * font.inkTop, em * font.inkRight, -em * font.inkBottom);

  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  mGlyphParts.clear();
  for (const cairo_glyph_t& glyph : layout.glyphs) {
    double x = originX + glyph.x, y = originY + glyph.y;
    cairo_matrix_transform_point(&ctm, &x, &y);
    if (x + reach.right < clipLeft || x + reach.left > clipRight || y + reach.bottom < clipTop ||
        y + reach.top > clipBottom) {
      continue;
    }
    GlyphOrigin origin;
    if (!SplitGlyphOrigin(x, y, origin)) continue;
    MakeGlyphMaskKey(font, scaledFont, glyph.index, origin, mGlyphKey);
    const ShapeMaskCache::Mask* mask = mGlyphMasks.Find(mGlyphKey);
    if (!mask) {
      int maskLeft = 0, maskTop = 0;
      cairo_surface_t* surface = RenderGlyphMask(scaledFont, glyph.index, origin, maskLeft, maskTop);
      if (!surface) continue;
      mask = mGlyphMasks.Insert(mGlyphKey, surface, maskLeft, maskTop);
      if (!mask) continue;
    }
    const int partLeft = origin.x + mask->x, partTop = origin.y + mask->y;
    const int partRight = partLeft + cairo_image_surface_get_width(mask->surface);
    const int partBottom = partTop + cairo_image_surface_get_height(mask->surface);
    const bool empty = partRight == partLeft || partBottom == partTop;
    if (empty || partRight <= clipLeft || partLeft >= clipRight || partBottom <= clipTop || partTop >= clipBottom)
      continue;
    // Held: a later glyph's new mask may push this one out of the store before the run is drawn.
    mGlyphParts.push_back({cairo_surface_reference(mask->surface), partLeft, partTop});
    left = std::min(left, partLeft);
    top = std::min(top, partTop);
    right = std::max(right, partRight);
    bottom = std::max(bottom, partBottom);
  }
  if (mGlyphParts.empty()) return;

  left = std::max(left, clipLeft);
  top = std::max(top, clipTop);
  right = std::min(right, clipRight);
  bottom = std::min(bottom, clipBottom);
  const int width = right - left, height = bottom - top;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
  mRunCoverage.assign(std::size_t(stride) * std::size_t(height), 0);
  for (const GlyphPart& part : mGlyphParts) {
    AddCoverage(part.mask, part.x, part.y, mRunCoverage.data(), stride, left, top, width, height);
    cairo_surface_destroy(part.mask);
  }
  mGlyphParts.clear();

  cairo_surface_t* run =
      cairo_image_surface_create_for_data(mRunCoverage.data(), CAIRO_FORMAT_A8, width, height, stride);
  cairo_save(mCr);
  cairo_identity_matrix(mCr);
  cairo_mask_surface(mCr, run, left, top);
  cairo_restore(mCr);
  cairo_surface_destroy(run);
}

void Painter::FillGlyphOutlines(const TextLayout& layout, double originX, double originY) {
  mPlacedGlyphs.assign(layout.glyphs.begin(), layout.glyphs.end());
  for (cairo_glyph_t& glyph : mPlacedGlyphs) {
    glyph.x += originX;
    glyph.y += originY;
  }
  cairo_new_path(mCr);
  cairo_glyph_path(mCr, mPlacedGlyphs.data(), int(mPlacedGlyphs.size()));
  cairo_set_fill_rule(mCr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(mCr);
}

}  // namespace iplug::igraphics
