// The drawing operations of IGraphics on the frame's Cairo context. Outside a frame they are only
// recorded (when the log is on).

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "framework/igraphics/font_store.h"
#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/utf8.h"

namespace iplug::igraphics {
namespace {

// 0 degrees points up and angles grow clockwise; Cairo's 0 points right.
double ToCairoRadians(float degrees) { return (double(degrees) - 90.0) * std::numbers::pi / 180.0; }

cairo_operator_t ToOperator(const IBlend* blend) {
  if (!blend) return CAIRO_OPERATOR_OVER;
  switch (blend->mMethod) {
    case EBlend::Clobber: return CAIRO_OPERATOR_SOURCE;
    case EBlend::Add: return CAIRO_OPERATOR_ADD;
    default: return CAIRO_OPERATOR_OVER;
  }
}

void SetTextFont(cairo_t* cr, const FontFace& font, float lineHeight) {
  cairo_set_font_face(cr, font.face);
  cairo_set_font_size(cr, font.EmSizeForLineHeight(std::max(0.f, lineHeight)));
}

// The line box (ascender to descender) of a text of the given width aligned in bounds.
IRECT AlignLineBox(const IText& text, const IRECT& bounds, float width) {
  float x = bounds.L;
  if (text.mAlign == EAlign::Center) x = bounds.MW() - 0.5f * width;
  else if (text.mAlign == EAlign::Far) x = bounds.R - width;
  float y = bounds.T;
  if (text.mVAlign == EVAlign::Middle) y = bounds.MH() - 0.5f * text.mSize;
  else if (text.mVAlign == EVAlign::Bottom) y = bounds.B - text.mSize;
  return {x, y, x + width, y + text.mSize};
}

// Marks a shape that is filled rather than stroked.
constexpr float kFillShape = -1.f;

bool Finite(const IRECT& r) {
  return std::isfinite(r.L) && std::isfinite(r.T) && std::isfinite(r.R) && std::isfinite(r.B);
}

}  // namespace

DrawCall* IGraphics::Record(EDrawOp op, const IColor& color, const IBlend* blend) {
  if (!mLogEnabled) return nullptr;
  DrawCall& call = mDrawLog.emplace_back();
  call.op = op;
  call.color = color;
  call.hasBlend = blend != nullptr;
  call.blendWeight = BlendWeight(blend);
  call.control = mDrawingControl;
  return &call;
}

void IGraphics::SetSourceColor(const IColor& color, const IBlend* blend) {
  auto channel = [](int v) { return std::clamp(v, 0, 255) / 255.0; };
  cairo_set_source_rgba(mCr, channel(color.R), channel(color.G), channel(color.B),
                        channel(color.A) * BlendWeight(blend));
  cairo_set_operator(mCr, ToOperator(blend));
}

void IGraphics::FillCurrentPath(const IColor& color, const IBlend* blend) {
  SetSourceColor(color, blend);
  ApplyShapePaint(mCr, {false, 0.f});
  cairo_fill(mCr);
}

void IGraphics::StrokeCurrentPath(const IColor& color, const IBlend* blend, float thickness) {
  SetSourceColor(color, blend);
  ApplyShapePaint(mCr, {true, thickness});
  cairo_stroke(mCr);
}

void IGraphics::EnableShapeMasks(bool enable) {
  mShapeMasksEnabled = enable;
  if (!enable) mShapeMasks.Clear();
}

const ShapeMaskCache::Mask* IGraphics::FindOrMakeShapeMask(const ShapePaint& paint, int& originX, int& originY) {
  cairo_matrix_t ctm;
  cairo_get_matrix(mCr, &ctm);
  cairo_identity_matrix(mCr);
  const std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)> devicePath(cairo_copy_path(mCr),
                                                                               cairo_path_destroy);
  cairo_set_matrix(mCr, &ctm);

  ShapeMaskCache::Key key;
  if (!MakeShapeMaskKey(*devicePath, ctm, paint, key, originX, originY)) return nullptr;
  if (const ShapeMaskCache::Mask* mask = mShapeMasks.Find(key)) return mask;

  // Not met before: the shape's device pixels, with one to spare for antialiasing.
  ApplyShapePaint(mCr, paint);
  double x1, y1, x2, y2;
  if (paint.stroke)
    cairo_stroke_extents(mCr, &x1, &y1, &x2, &y2);
  else
    cairo_fill_extents(mCr, &x1, &y1, &x2, &y2);
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y1}, std::pair{x1, y2}, std::pair{x2, y2}}) {
    cairo_user_to_device(mCr, &x, &y);
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  // Past this many pixels compositing a mask costs about what rasterising the shape does.
  constexpr double kMaxMaskPixels = 256.0 * 256.0;
  const double width = std::ceil(right) - std::floor(left) + 2.0, height = std::ceil(bottom) - std::floor(top) + 2.0;
  if (!(right > left) || !(bottom > top) || !(width * height <= kMaxMaskPixels)) return nullptr;

  const int maskLeft = int(std::floor(left)) - 1, maskTop = int(std::floor(top)) - 1;
  cairo_surface_t* surface = RenderShapeMask(*devicePath, ctm, paint, maskLeft, maskTop, int(width), int(height));
  return surface ? mShapeMasks.Insert(std::move(key), surface, maskLeft - originX, maskTop - originY) : nullptr;
}

void IGraphics::PaintShapePath(const IColor& color, const IBlend* blend, float thickness) {
  const bool stroke = thickness != kFillShape;
  // A mask composites like the shape itself for bounded operators; Clobber also clears around it.
  int originX = 0, originY = 0;
  const ShapeMaskCache::Mask* mask = mShapeMasksEnabled && ToOperator(blend) != CAIRO_OPERATOR_SOURCE
                                         ? FindOrMakeShapeMask({stroke, thickness}, originX, originY)
                                         : nullptr;
  if (!mask) {
    if (stroke)
      StrokeCurrentPath(color, blend, thickness);
    else
      FillCurrentPath(color, blend);
    return;
  }
  SetSourceColor(color, blend);
  cairo_new_path(mCr);
  cairo_save(mCr);
  cairo_identity_matrix(mCr);
  cairo_mask_surface(mCr, mask->surface, originX + mask->x, originY + mask->y);
  cairo_restore(mCr);
}

void IGraphics::RawRoundRect(const IRECT& b, float cornerRadius) {
  const double r = std::clamp(double(cornerRadius), 0.0, 0.5 * std::min(b.W(), b.H()));
  if (!(r > 0.0)) {
    cairo_rectangle(mCr, b.L, b.T, b.W(), b.H());
    return;
  }
  constexpr double kQuarter = std::numbers::pi / 2.0;
  cairo_new_sub_path(mCr);
  cairo_arc(mCr, b.R - r, b.T + r, r, -kQuarter, 0.0);
  cairo_arc(mCr, b.R - r, b.B - r, r, 0.0, kQuarter);
  cairo_arc(mCr, b.L + r, b.B - r, r, kQuarter, 2.0 * kQuarter);
  cairo_arc(mCr, b.L + r, b.T + r, r, 2.0 * kQuarter, 3.0 * kQuarter);
  cairo_close_path(mCr);
}

void IGraphics::RawArc(float cx, float cy, float r, float a1, float a2, EWinding winding) {
  if (winding == EWinding::CW)
    cairo_arc(mCr, cx, cy, std::max(0.f, r), ToCairoRadians(a1), ToCairoRadians(a2));
  else
    cairo_arc_negative(mCr, cx, cy, std::max(0.f, r), ToCairoRadians(a1), ToCairoRadians(a2));
}

template <typename BuildPath>
void IGraphics::Shape(EDrawOp op, const IColor& color, const IBlend* blend, const IRECT& rect,
                      std::initializer_list<float> args, float thickness, BuildPath&& build) {
  if (DrawCall* c = Record(op, color, blend)) {
    c->rect = rect;
    c->args = args;
    c->thickness = thickness == kFillShape ? 0.f : thickness;
  }
  // A coordinate that is not a number would leave Cairo's context unusable for the whole frame.
  const bool finite = std::all_of(args.begin(), args.end(), [](float v) { return std::isfinite(v); }) &&
                      Finite(rect) && std::isfinite(thickness);
  if (!mCr || !finite) return;
  cairo_new_path(mCr);
  build();
  PaintShapePath(color, blend, thickness);
}

void IGraphics::RawEllipse(const IRECT& bounds) {
  if (!(bounds.W() > 0.f) || !(bounds.H() > 0.f)) return;
  cairo_save(mCr);
  cairo_translate(mCr, bounds.MW(), bounds.MH());
  cairo_scale(mCr, 0.5 * bounds.W(), 0.5 * bounds.H());
  cairo_new_sub_path(mCr);
  cairo_arc(mCr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
  cairo_close_path(mCr);
  cairo_restore(mCr);
}

void IGraphics::RawPolygon(std::initializer_list<float> xy) {
  const float* p = xy.begin();
  cairo_move_to(mCr, p[0], p[1]);
  for (std::size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(mCr, p[i], p[i + 1]);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* blend,
                         float thickness) {
  Shape(EDrawOp::DrawLine, color, blend, {}, {x1, y1, x2, y2}, thickness, [&] { RawPolygon({x1, y1, x2, y2}); });
}

void IGraphics::DrawRect(const IColor& color, const IRECT& b, const IBlend* blend, float thickness) {
  Shape(EDrawOp::DrawRect, color, blend, b, {}, thickness, [&] { cairo_rectangle(mCr, b.L, b.T, b.W(), b.H()); });
}

void IGraphics::FillRect(const IColor& color, const IRECT& b, const IBlend* blend) {
  Shape(EDrawOp::FillRect, color, blend, b, {}, kFillShape, [&] { cairo_rectangle(mCr, b.L, b.T, b.W(), b.H()); });
}

void IGraphics::DrawRoundRect(const IColor& color, const IRECT& b, float cornerRadius, const IBlend* blend,
                              float thickness) {
  Shape(EDrawOp::DrawRoundRect, color, blend, b, {cornerRadius}, thickness, [&] { RawRoundRect(b, cornerRadius); });
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& b, float cornerRadius, const IBlend* blend) {
  Shape(EDrawOp::FillRoundRect, color, blend, b, {cornerRadius}, kFillShape, [&] { RawRoundRect(b, cornerRadius); });
}

void IGraphics::DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend, float thickness) {
  Shape(EDrawOp::DrawCircle, color, blend, {}, {cx, cy, r}, thickness,
        [&] { cairo_arc(mCr, cx, cy, std::max(0.f, r), 0.0, 2.0 * std::numbers::pi); });
}

void IGraphics::FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend) {
  Shape(EDrawOp::FillCircle, color, blend, {}, {cx, cy, r}, kFillShape,
        [&] { cairo_arc(mCr, cx, cy, std::max(0.f, r), 0.0, 2.0 * std::numbers::pi); });
}

void IGraphics::DrawEllipse(const IColor& color, const IRECT& b, const IBlend* blend, float thickness) {
  Shape(EDrawOp::DrawEllipse, color, blend, b, {}, thickness, [&] { RawEllipse(b); });
}

void IGraphics::FillEllipse(const IColor& color, const IRECT& b, const IBlend* blend) {
  Shape(EDrawOp::FillEllipse, color, blend, b, {}, kFillShape, [&] { RawEllipse(b); });
}

void IGraphics::DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* blend, float thickness) {
  Shape(EDrawOp::DrawTriangle, color, blend, {}, {x1, y1, x2, y2, x3, y3}, thickness, [&] {
    RawPolygon({x1, y1, x2, y2, x3, y3});
    cairo_close_path(mCr);
  });
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* blend) {
  Shape(EDrawOp::FillTriangle, color, blend, {}, {x1, y1, x2, y2, x3, y3}, kFillShape, [&] {
    RawPolygon({x1, y1, x2, y2, x3, y3});
    cairo_close_path(mCr);
  });
}

void IGraphics::DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* blend,
                        float thickness) {
  Shape(EDrawOp::DrawArc, color, blend, {}, {cx, cy, r, a1, a2}, thickness,
        [&] { RawArc(cx, cy, r, a1, a2, EWinding::CW); });
}

void IGraphics::FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* blend) {
  Shape(EDrawOp::FillArc, color, blend, {}, {cx, cy, r, a1, a2}, kFillShape, [&] {
    cairo_move_to(mCr, cx, cy);
    RawArc(cx, cy, r, a1, a2, EWinding::CW);
    cairo_close_path(mCr);
  });
}

float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds) const {
  const FontFace* font = FindFont(text.mFont);
  const std::string valid = SanitizeUtf8(str ? str : "");
  float width = 0.f;
  if (font && !valid.empty()) {
    if (!mMeasureCr) {
      cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
      mMeasureCr = cairo_create(one);
      cairo_surface_destroy(one);
      cairo_font_options_t* options = cairo_font_options_create();
      cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
      cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
      cairo_set_font_options(mMeasureCr, options);
      cairo_font_options_destroy(options);
    }
    SetTextFont(mMeasureCr, *font, text.mSize);
    cairo_text_extents_t extents;
    cairo_text_extents(mMeasureCr, valid.c_str(), &extents);
    width = static_cast<float>(extents.x_advance);
  }
  bounds = AlignLineBox(text, bounds, width);
  return width;
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend) {
  if (DrawCall* c = Record(EDrawOp::DrawText, text.mFGColor, blend)) {
    c->rect = bounds;
    c->text = str ? str : "";
    c->style = text;
  }
  if (!mCr || !str || !*str || !Finite(bounds) || !std::isfinite(text.mSize) || !std::isfinite(text.mAngle)) return;
  const FontFace* font = FindFont(text.mFont);
  if (!font) return;
  const std::string valid = SanitizeUtf8(str);
  IRECT box = bounds;
  MeasureText(text, valid.c_str(), box);  // widths come from the unscaled context at every scale
  cairo_save(mCr);
  if (text.mAngle != 0.f) {
    cairo_translate(mCr, bounds.MW(), bounds.MH());
    cairo_rotate(mCr, double(text.mAngle) * std::numbers::pi / 180.0);
    cairo_translate(mCr, -bounds.MW(), -bounds.MH());
  }
  SetTextFont(mCr, *font, text.mSize);
  SetSourceColor(text.mFGColor, blend);
  const double baseline = box.T + font->ascender * font->EmSizeForLineHeight(text.mSize);
  cairo_new_path(mCr);
  cairo_move_to(mCr, box.L, baseline);
  cairo_show_text(mCr, valid.c_str());
  cairo_new_path(mCr);
  cairo_restore(mCr);
}

void IGraphics::DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend) {
  if (DrawCall* c = Record(EDrawOp::DrawSVG, COLOR_TRANSPARENT, blend)) c->rect = bounds;
  if (!mCr || !svg.IsValid() || !Finite(bounds) || !(bounds.W() > 0.f) || !(bounds.H() > 0.f)) return;
  cairo_save(mCr);
  cairo_push_group(mCr);
  const RsvgRectangle viewport{bounds.L, bounds.T, bounds.W(), bounds.H()};
  rsvg_handle_render_document(svg.GetHandle(), mCr, &viewport, nullptr);
  cairo_pop_group_to_source(mCr);
  cairo_set_operator(mCr, ToOperator(blend));
  cairo_paint_with_alpha(mCr, BlendWeight(blend));
  cairo_restore(mCr);
}

void IGraphics::PathClear() {
  Record(EDrawOp::PathClear, COLOR_TRANSPARENT, nullptr);
  if (mCr) cairo_new_path(mCr);
}

void IGraphics::PathMoveTo(float x, float y) {
  if (DrawCall* c = Record(EDrawOp::PathMoveTo, COLOR_TRANSPARENT, nullptr)) c->args = {x, y};
  if (mCr && std::isfinite(x) && std::isfinite(y)) cairo_move_to(mCr, x, y);
}

void IGraphics::PathLineTo(float x, float y) {
  if (DrawCall* c = Record(EDrawOp::PathLineTo, COLOR_TRANSPARENT, nullptr)) c->args = {x, y};
  if (!mCr || !std::isfinite(x) || !std::isfinite(y)) return;
  if (cairo_has_current_point(mCr))
    cairo_line_to(mCr, x, y);
  else
    cairo_move_to(mCr, x, y);
}

void IGraphics::PathArc(float cx, float cy, float r, float a1, float a2, EWinding winding) {
  if (DrawCall* c = Record(EDrawOp::PathArc, COLOR_TRANSPARENT, nullptr)) c->args = {cx, cy, r, a1, a2};
  if (mCr) RawArc(cx, cy, r, a1, a2, winding);
}

void IGraphics::PathClose() {
  Record(EDrawOp::PathClose, COLOR_TRANSPARENT, nullptr);
  if (mCr) cairo_close_path(mCr);
}

void IGraphics::PathRect(const IRECT& bounds) {
  if (DrawCall* c = Record(EDrawOp::PathRect, COLOR_TRANSPARENT, nullptr)) c->rect = bounds;
  if (mCr) cairo_rectangle(mCr, bounds.L, bounds.T, bounds.W(), bounds.H());
}

void IGraphics::PathRoundRect(const IRECT& bounds, float cornerRadius) {
  if (DrawCall* c = Record(EDrawOp::PathRoundRect, COLOR_TRANSPARENT, nullptr)) {
    c->rect = bounds;
    c->args = {cornerRadius};
  }
  if (mCr) RawRoundRect(bounds, cornerRadius);
}

void IGraphics::PathCircle(float cx, float cy, float r) {
  if (DrawCall* c = Record(EDrawOp::PathCircle, COLOR_TRANSPARENT, nullptr)) c->args = {cx, cy, r};
  if (!mCr) return;
  cairo_new_sub_path(mCr);
  cairo_arc(mCr, cx, cy, std::max(0.f, r), 0.0, 2.0 * std::numbers::pi);
  cairo_close_path(mCr);
}

void IGraphics::PathEllipse(const IRECT& bounds) {
  if (DrawCall* c = Record(EDrawOp::PathEllipse, COLOR_TRANSPARENT, nullptr)) c->rect = bounds;
  if (mCr) RawEllipse(bounds);
}

void IGraphics::PathFill(const IPattern& pattern, const IFillOptions& options, const IBlend* blend) {
  Record(EDrawOp::PathFill, pattern.mColor, blend);
  if (!mCr) return;
  SetSourceColor(pattern.mColor, blend);
  cairo_set_fill_rule(mCr, options.mFillRule == EFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                    : CAIRO_FILL_RULE_WINDING);
  if (!options.mPreserve && FillGraph(pattern.mColor, blend)) return;
  if (options.mPreserve)
    cairo_fill_preserve(mCr);
  else
    cairo_fill(mCr);
}

void IGraphics::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options,
                           const IBlend* blend) {
  if (DrawCall* c = Record(EDrawOp::PathStroke, pattern.mColor, blend)) c->thickness = thickness;
  if (!mCr) return;
  SetSourceColor(pattern.mColor, blend);
  cairo_set_line_width(mCr, std::max(0.f, thickness));
  cairo_set_miter_limit(mCr, options.mMiterLimit);
  cairo_set_line_cap(mCr, options.mCapOption == ELineCap::Round    ? CAIRO_LINE_CAP_ROUND
                          : options.mCapOption == ELineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                   : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(mCr, options.mJoinOption == ELineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                           : options.mJoinOption == ELineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                     : CAIRO_LINE_JOIN_MITER);
  std::vector<double> dash(options.mDash.begin(), options.mDash.end());
  const bool dashUsable = std::any_of(dash.begin(), dash.end(), [](double d) { return d > 0.0; }) &&
                          std::all_of(dash.begin(), dash.end(), [](double d) { return d >= 0.0; });
  cairo_set_dash(mCr, dashUsable ? dash.data() : nullptr, dashUsable ? int(dash.size()) : 0, options.mDashOffset);
  if (!options.mPreserve && !dashUsable && StrokeGraph(pattern.mColor, blend, thickness, options)) return;
  if (options.mPreserve)
    cairo_stroke_preserve(mCr);
  else
    cairo_stroke(mCr);
}

}  // namespace iplug::igraphics
