// Text, on Cairo's route: measured on a context of its own, drawn on the frame's, both with the
// same font options so that a width measured is the width drawn.

#include <algorithm>
#include <numbers>

#include "framework/igraphics/cairo_state.h"
#include "framework/igraphics/font_store.h"
#include "framework/igraphics/painter.h"

namespace iplug::igraphics {
namespace {

void SetTextFont(cairo_t* cr, const FontFace& font, float lineHeight) {
  cairo_set_font_face(cr, font.face);
  cairo_set_font_size(cr, font.EmSizeForLineHeight(std::max(0.f, lineHeight)));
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

float Painter::MeasureText(const FontFace& font, float lineHeight, const std::string& validUtf8) const {
  if (!mMeasureCr) {
    cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    mMeasureCr = cairo_create(one);
    cairo_surface_destroy(one);
    SetTextOptions(mMeasureCr);
  }
  SetTextFont(mMeasureCr, font, lineHeight);
  cairo_text_extents_t extents;
  cairo_text_extents(mMeasureCr, validUtf8.c_str(), &extents);
  return static_cast<float>(extents.x_advance);
}

void Painter::DrawText(const FontFace& font, const IText& text, const std::string& validUtf8, const IRECT& bounds,
                       float left, float top, const IBlend* blend) {
  cairo_save(mCr);
  if (text.mAngle != 0.f) {
    cairo_translate(mCr, bounds.MW(), bounds.MH());
    cairo_rotate(mCr, double(text.mAngle) * std::numbers::pi / 180.0);
    cairo_translate(mCr, -bounds.MW(), -bounds.MH());
  }
  SetTextFont(mCr, font, text.mSize);
  SetSource(mCr, text.mFGColor, blend);
  const double baseline = top + font.ascender * font.EmSizeForLineHeight(text.mSize);
  cairo_new_path(mCr);
  cairo_move_to(mCr, left, baseline);
  cairo_show_text(mCr, validUtf8.c_str());
  cairo_new_path(mCr);
  cairo_restore(mCr);
}

}  // namespace iplug::igraphics
