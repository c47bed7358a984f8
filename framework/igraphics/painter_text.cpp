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
// A text whose mask would hold more pixels is added up inside the clip at each draw instead of
// stored; a line of a hundred characters at 11 pixels and scale 2 holds well under half of it.
constexpr long kLargestTextMaskPixels = 256 * 256;
// Far past any window's pixels, and still well inside an int.
constexpr double kFarthest = 1e6;

void SetTextFont(cairo_t* cr, const FontFace& font, double emSize) {
  cairo_set_font_face(cr, font.face);
  cairo_set_font_size(cr, emSize);
}

// The most that m stretches any length.
double LargestStretch(const cairo_matrix_t& m) { return std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy)); }

// Adds the A8 mask, its top left at (x, y), to the coverage of box (rows of stride bytes), at
// most 255 a pixel, as Cairo adds a text's glyphs into one mask.
template <class Box>
void AddCoverage(cairo_surface_t* mask, int x, int y, unsigned char* coverage, int stride, const Box& box) {
  const int maskStride = cairo_image_surface_get_stride(mask);
  const unsigned char* maskData = cairo_image_surface_get_data(mask);
  const int x0 = std::max(x, box.left), x1 = std::min(x + cairo_image_surface_get_width(mask), box.right);
  const int y0 = std::max(y, box.top), y1 = std::min(y + cairo_image_surface_get_height(mask), box.bottom);
  for (int row = y0; row < y1; ++row) {
    const unsigned char* from = maskData + std::size_t(row - y) * std::size_t(maskStride) + (x0 - x);
    unsigned char* to = coverage + std::size_t(row - box.top) * std::size_t(stride) + (x0 - box.left);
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
      PaintTextMask(font, layout, left, baseline);
    else
      FillGlyphOutlines(layout, left, baseline);
  }
  cairo_new_path(mCr);
  cairo_restore(mCr);
}

void Painter::PaintTextMask(const FontFace& font, const TextLayout& layout, double originX, double originY) {
  cairo_scaled_font_t* scaledFont = cairo_get_scaled_font(mCr);
  if (cairo_scaled_font_status(scaledFont) != CAIRO_STATUS_SUCCESS) return;
  cairo_matrix_t ctm;
  cairo_get_matrix(mCr, &ctm);
  double x = originX, y = originY;
  cairo_matrix_transform_point(&ctm, &x, &y);
  if (!(std::abs(x) < kFarthest) || !(std::abs(y) < kFarthest)) return;
  // The text's pixels are counted from the whole pixel where its pen starts: the same text met
  // again anywhere at the same sub-pixel offset has the same mask.
  const double wholeX = std::floor(x), wholeY = std::floor(y);
  MakeTextMaskKey(font, scaledFont, layout.text, x - wholeX, y - wholeY, mTextKey);
  const ShapeMaskCache::Mask* mask = mTextMasks.Find(mTextKey);
  if (!mask) {
    cairo_matrix_t toPixels = ctm;
    toPixels.x0 -= wholeX;
    toPixels.y0 -= wholeY;
    const PixelRect box = CollectGlyphMasks(font, scaledFont, layout, toPixels, originX, originY);
    const int width = std::max(0, box.right - box.left), height = std::max(0, box.bottom - box.top);
    if (long(width) * long(height) > kLargestTextMaskPixels) {
      PaintClippedGlyphParts(box, wholeX, wholeY);
      return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      AddGlyphParts({}, nullptr, 0);
      cairo_surface_destroy(surface);
      return;
    }
    cairo_surface_flush(surface);
    AddGlyphParts(box, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
    cairo_surface_mark_dirty(surface);
    mask = mTextMasks.Insert(mTextKey, surface, box.left, box.top);
    if (!mask) return;
  }
  if (cairo_image_surface_get_width(mask->surface) == 0 || cairo_image_surface_get_height(mask->surface) == 0) return;
  cairo_save(mCr);
  cairo_identity_matrix(mCr);
  cairo_mask_surface(mCr, mask->surface, wholeX + mask->x, wholeY + mask->y);
  cairo_restore(mCr);
}

PixelRect Painter::CollectGlyphMasks(const FontFace& font, cairo_scaled_font_t* scaledFont,
                                             const TextLayout& layout, const cairo_matrix_t& toPixels,
                                             double originX, double originY) {
  PixelRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  mGlyphParts.clear();
  for (const cairo_glyph_t& glyph : layout.glyphs) {
    double x = originX + glyph.x, y = originY + glyph.y;
    cairo_matrix_transform_point(&toPixels, &x, &y);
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
    const int width = cairo_image_surface_get_width(mask->surface);
    const int height = cairo_image_surface_get_height(mask->surface);
    if (width == 0 || height == 0) continue;
    const GlyphPart part{cairo_surface_reference(mask->surface), origin.x + mask->x, origin.y + mask->y};
    // Held: a later glyph's new mask may push this one out of the store before the text is done.
    mGlyphParts.push_back(part);
    box.left = std::min(box.left, part.x);
    box.top = std::min(box.top, part.y);
    box.right = std::max(box.right, part.x + width);
    box.bottom = std::max(box.bottom, part.y + height);
  }
  // A text without ink (blanks only) covers no pixel: an empty box, not the extremes it began as.
  return mGlyphParts.empty() ? PixelRect{} : box;
}

void Painter::AddGlyphParts(const PixelRect& box, unsigned char* coverage, int stride) {
  for (const GlyphPart& part : mGlyphParts) {
    if (coverage) AddCoverage(part.mask, part.x, part.y, coverage, stride, box);
    cairo_surface_destroy(part.mask);
  }
  mGlyphParts.clear();
}

void Painter::PaintClippedGlyphParts(PixelRect box, double wholeX, double wholeY) {
  double x1, y1, x2, y2;
  cairo_clip_extents(mCr, &x1, &y1, &x2, &y2);
  cairo_matrix_t ctm;
  cairo_get_matrix(mCr, &ctm);
  const DeviceBox clip = DeviceBoxOf(ctm, x1, y1, x2, y2);
  const auto fromWhole = [](double v, double whole) { return std::clamp(v - whole, -kFarthest, kFarthest); };
  box.left = std::max(box.left, int(std::floor(fromWhole(clip.left, wholeX))));
  box.top = std::max(box.top, int(std::floor(fromWhole(clip.top, wholeY))));
  box.right = std::min(box.right, int(std::ceil(fromWhole(clip.right, wholeX))));
  box.bottom = std::min(box.bottom, int(std::ceil(fromWhole(clip.bottom, wholeY))));
  if (box.right <= box.left || box.bottom <= box.top) {
    AddGlyphParts(box, nullptr, 0);
    return;
  }
  const int width = box.right - box.left, height = box.bottom - box.top;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
  mClippedCoverage.assign(std::size_t(stride) * std::size_t(height), 0);
  AddGlyphParts(box, mClippedCoverage.data(), stride);
  cairo_surface_t* coverage =
      cairo_image_surface_create_for_data(mClippedCoverage.data(), CAIRO_FORMAT_A8, width, height, stride);
  cairo_save(mCr);
  cairo_identity_matrix(mCr);
  cairo_mask_surface(mCr, coverage, wholeX + box.left, wholeY + box.top);
  cairo_restore(mCr);
  cairo_surface_destroy(coverage);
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
