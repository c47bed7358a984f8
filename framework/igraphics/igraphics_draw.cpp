// The drawing calls of IGraphics: each is recorded (while the log is on), checked, and handed to
// the painter, which builds its path and picks its route (painter.h). Outside a frame they are
// only recorded.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "framework/igraphics/font_store.h"
#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/utf8.h"

namespace iplug::igraphics {
namespace {

// The line box (ascender to descender) of a text of the given width aligned in bounds.
IRECT AlignLineBox(const IText& text, const IRECT& bounds, float width) {
  // For example, bounds L=10, R=110 and width 40 give x=40 when centred and x=70 when far.
  float x = bounds.L;
  if (text.mAlign == EAlign::Center) x = bounds.MW() - 0.5f * width;
  else if (text.mAlign == EAlign::Far) x = bounds.R - width;
  float y = bounds.T;
  // The box height is the font size: for T=0, B=30 and size 12, middle gives y=9.
  if (text.mVAlign == EVAlign::Middle) y = bounds.MH() - 0.5f * text.mSize;
  else if (text.mVAlign == EVAlign::Bottom) y = bounds.B - text.mSize;
  return {x, y, x + width, y + text.mSize};
}

// Marks a shape that is filled rather than stroked.
constexpr float kFillShape = -1.f;

bool Finite(const IRECT& r) {
  // Any NaN or infinite edge rejects the rectangle.
  return std::isfinite(r.L) && std::isfinite(r.T) && std::isfinite(r.R) && std::isfinite(r.B);
}

}  // namespace

// The returned pointer points into mDrawLog and is valid only until the next emplace_back, so
// callers fill it at once.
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

bool IGraphics::DrawsAsBefore(IControl& control, std::vector<DrawCall>& calls) {
  // Inside a frame, Draw would really paint, so the comparison is refused and false is returned.
  if (mPainter.InFrame()) return false;
  std::vector<DrawCall> now;
  // The real log is swapped out so the control's calls fill an empty vector. Logging is forced on
  // and the drawing control is set, then both are restored afterwards.
  std::swap(now, mDrawLog);
  const bool logEnabled = std::exchange(mLogEnabled, true);
  const IControl* drawing = std::exchange(mDrawingControl, &control);
  control.Draw(*this);
  mDrawingControl = drawing;
  mLogEnabled = logEnabled;
  std::swap(now, mDrawLog);
  // The first call with an empty calls vector is true only if Draw made no drawing calls at all.
  const bool same = now == calls;
  // The new calls replace the stored ones, so the next check compares against this run.
  calls = std::move(now);
  return same;
}

template <typename BuildPath>
void IGraphics::Shape(EDrawOp op, const IColor& color, const IBlend* blend, const IRECT& rect,
                      std::initializer_list<float> args, float thickness, BuildPath&& build) {
  // The call is recorded before validation, so the log shows non-finite arguments even though they
  // are never painted.
  if (DrawCall* c = Record(op, color, blend)) {
    c->rect = rect;
    c->args = args;
    // Fills carry the -1 marker, which is logged as thickness 0.
    c->thickness = thickness == kFillShape ? 0.f : thickness;
  }
  // A coordinate that is not a number would leave Cairo's context unusable for the whole frame.
  const bool finite = std::all_of(args.begin(), args.end(), [](float v) { return std::isfinite(v); }) &&
                      Finite(rect) && std::isfinite(thickness);
  if (!mPainter.InFrame() || !finite) return;
  mPainter.NewPath();
  build();
  // Any thickness other than kFillShape selects a stroke at that width; FillRect passes -1 and is
  // filled.
  mPainter.PaintShape(color, blend, {thickness != kFillShape, thickness});
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* blend,
                         float thickness) {
  Shape(EDrawOp::DrawLine, color, blend, {}, {x1, y1, x2, y2}, thickness,
        [&] { mPainter.Polyline({x1, y1, x2, y2}); });
}

void IGraphics::DrawRect(const IColor& color, const IRECT& b, const IBlend* blend, float thickness) {
  Shape(EDrawOp::DrawRect, color, blend, b, {}, thickness, [&] { mPainter.Rect(b); });
}

void IGraphics::FillRect(const IColor& color, const IRECT& b, const IBlend* blend) {
  Shape(EDrawOp::FillRect, color, blend, b, {}, kFillShape, [&] { mPainter.Rect(b); });
}

void IGraphics::DrawRoundRect(const IColor& color, const IRECT& b, float cornerRadius, const IBlend* blend,
                              float thickness) {
  Shape(EDrawOp::DrawRoundRect, color, blend, b, {cornerRadius}, thickness,
        [&] { mPainter.RoundRect(b, cornerRadius); });
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& b, float cornerRadius, const IBlend* blend) {
  Shape(EDrawOp::FillRoundRect, color, blend, b, {cornerRadius}, kFillShape,
        [&] { mPainter.RoundRect(b, cornerRadius); });
}

void IGraphics::DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend, float thickness) {
  Shape(EDrawOp::DrawCircle, color, blend, {}, {cx, cy, r}, thickness, [&] { mPainter.Circle(cx, cy, r); });
}

void IGraphics::FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend) {
  Shape(EDrawOp::FillCircle, color, blend, {}, {cx, cy, r}, kFillShape, [&] { mPainter.Circle(cx, cy, r); });
}

void IGraphics::DrawEllipse(const IColor& color, const IRECT& b, const IBlend* blend, float thickness) {
  Shape(EDrawOp::DrawEllipse, color, blend, b, {}, thickness, [&] { mPainter.Ellipse(b); });
}

void IGraphics::FillEllipse(const IColor& color, const IRECT& b, const IBlend* blend) {
  Shape(EDrawOp::FillEllipse, color, blend, b, {}, kFillShape, [&] { mPainter.Ellipse(b); });
}

void IGraphics::DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* blend, float thickness) {
  Shape(EDrawOp::DrawTriangle, color, blend, {}, {x1, y1, x2, y2, x3, y3}, thickness, [&] {
    mPainter.Polyline({x1, y1, x2, y2, x3, y3});
    // Closing strokes the third side back to the first point.
    mPainter.Close();
  });
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* blend) {
  Shape(EDrawOp::FillTriangle, color, blend, {}, {x1, y1, x2, y2, x3, y3}, kFillShape, [&] {
    mPainter.Polyline({x1, y1, x2, y2, x3, y3});
    mPainter.Close();
  });
}

void IGraphics::DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* blend,
                        float thickness) {
  Shape(EDrawOp::DrawArc, color, blend, {}, {cx, cy, r, a1, a2}, thickness,
        [&] { mPainter.Arc(cx, cy, r, a1, a2, EWinding::CW); });
}

void IGraphics::FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* blend) {
  Shape(EDrawOp::FillArc, color, blend, {}, {cx, cy, r, a1, a2}, kFillShape, [&] {
    // Starting at the centre makes the closing edge run from the arc's end back to the centre,
    // which gives the pie slice.
    mPainter.MoveTo(cx, cy);
    mPainter.Arc(cx, cy, r, a1, a2, EWinding::CW);
    mPainter.Close();
  });
}

// Unlike the drawing calls, this also works outside a frame. A null string counts as empty, and
// bounds is overwritten with the aligned line box.
float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds) const {
  const FontFace* font = FindFont(text.mFont);
  const std::string valid = SanitizeUtf8(str ? str : "");
  // The width is 0 when no font is found or nothing is left after sanitising.
  const float width = font && !valid.empty() ? mPainter.MeasureText(*font, text.mSize, valid) : 0.f;
  bounds = AlignLineBox(text, bounds, width);
  return width;
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend) {
  // The raw string is recorded, with null as empty, before any validation.
  if (DrawCall* c = Record(EDrawOp::DrawText, text.mFGColor, blend)) {
    c->rect = bounds;
    c->text = str ? str : "";
    c->style = text;
  }
  if (!mPainter.InFrame() || !str || !*str || !Finite(bounds) || !std::isfinite(text.mSize) ||
      !std::isfinite(text.mAngle)) {
    return;
  }
  const FontFace* font = FindFont(text.mFont);
  if (!font) return;
  // Measuring and drawing use the same sanitised string, so the width matches what MeasureText
  // reports.
  const std::string valid = SanitizeUtf8(str);
  // Widths come from the unscaled measuring context at every scale.
  const IRECT box = AlignLineBox(text, bounds, mPainter.MeasureText(*font, text.mSize, valid));
  mPainter.DrawText(*font, text, valid, bounds, box.L, box.T, blend);
}

void IGraphics::DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend) {
  // Transparent is logged as the colour because the SVG's own paint is used.
  if (DrawCall* c = Record(EDrawOp::DrawSVG, COLOR_TRANSPARENT, blend)) c->rect = bounds;
  // The negated comparisons reject zero, negative and NaN widths and heights alike.
  if (!mPainter.InFrame() || !svg.IsValid() || !Finite(bounds) || !(bounds.W() > 0.f) || !(bounds.H() > 0.f)) return;
  mPainter.DrawSVG(svg, bounds, blend);
}

void IGraphics::DrawStaticLayer(StaticLayer& layer, const IRECT& bounds, const std::function<void()>& draw) {
  // With the log on, each call inside draw must be recorded, so the layer is bypassed. Nested
  // layers and drawing outside a frame also run draw directly.
  if (mLogEnabled || !mPainter.InFrame() || mPainter.InLayer() || !Finite(bounds)) {
    draw();
    return;
  }
  const float scale = GetTotalScale();
  // The bounds are taken to device pixels and pixel-aligned so the cached image maps onto whole
  // pixels.
  const IRECT device = bounds.GetScaled(scale).GetPixelAligned();
  // Cairo's images are at most 32767 pixels a side; anything larger is drawn directly.
  constexpr float kMaxLayerSide = 32767.f;
  // Negated comparisons make NaN fail too. For example, bounds 20000 wide at scale 2 give 40000,
  // which exceeds the limit and draws directly.
  if (!(device.W() <= kMaxLayerSide && device.H() <= kMaxLayerSide && std::fabs(device.L) <= kMaxLayerSide * 64.f &&
        std::fabs(device.T) <= kMaxLayerSide * 64.f)) {
    draw();
    return;
  }
  // A layer that no longer holds is renewed; if no image can be made, drawing falls back to
  // direct.
  if (!layer.Holds(device, scale)) {
    cairo_surface_t* image = layer.Renew(device, scale);
    if (image == nullptr) {
      draw();
      return;
    }
    // Calls between BeginLayer and EndLayer draw into the layer's image, and InLayer keeps draw
    // from opening another layer.
    mPainter.BeginLayer(image, int(device.L), int(device.T), scale);
    draw();
    mPainter.EndLayer();
    // The opaque rows are found only after the image is drawn and are handed to PaintLayer below.
    layer.FindOpaqueRows();
  }
  // The layer's stored device origin is used, which equals device whenever the layer holds.
  mPainter.PaintLayer(layer.Surface(), int(layer.Device().L), int(layer.Device().T), layer.OpaqueTop(),
                      layer.OpaqueBottom());
}

void IGraphics::PathClear() {
  Record(EDrawOp::PathClear, COLOR_TRANSPARENT, nullptr);
  if (mPainter.InFrame()) mPainter.NewPath();
}

void IGraphics::PathMoveTo(float x, float y) {
  if (DrawCall* c = Record(EDrawOp::PathMoveTo, COLOR_TRANSPARENT, nullptr)) c->args = {x, y};
  // Non-finite points are recorded but never passed to the painter.
  if (mPainter.InFrame() && std::isfinite(x) && std::isfinite(y)) mPainter.MoveTo(x, y);
}

void IGraphics::PathLineTo(float x, float y) {
  if (DrawCall* c = Record(EDrawOp::PathLineTo, COLOR_TRANSPARENT, nullptr)) c->args = {x, y};
  if (mPainter.InFrame() && std::isfinite(x) && std::isfinite(y)) mPainter.LineTo(x, y);
}

void IGraphics::PathArc(float cx, float cy, float r, float a1, float a2, EWinding winding) {
  if (DrawCall* c = Record(EDrawOp::PathArc, COLOR_TRANSPARENT, nullptr)) c->args = {cx, cy, r, a1, a2};
  if (mPainter.InFrame()) mPainter.Arc(cx, cy, r, a1, a2, winding);
}

void IGraphics::PathClose() {
  Record(EDrawOp::PathClose, COLOR_TRANSPARENT, nullptr);
  if (mPainter.InFrame()) mPainter.Close();
}

void IGraphics::PathRect(const IRECT& bounds) {
  if (DrawCall* c = Record(EDrawOp::PathRect, COLOR_TRANSPARENT, nullptr)) c->rect = bounds;
  if (mPainter.InFrame()) mPainter.Rect(bounds);
}

void IGraphics::PathRoundRect(const IRECT& bounds, float cornerRadius) {
  if (DrawCall* c = Record(EDrawOp::PathRoundRect, COLOR_TRANSPARENT, nullptr)) {
    c->rect = bounds;
    c->args = {cornerRadius};
  }
  if (mPainter.InFrame()) mPainter.RoundRect(bounds, cornerRadius);
}

void IGraphics::PathCircle(float cx, float cy, float r) {
  if (DrawCall* c = Record(EDrawOp::PathCircle, COLOR_TRANSPARENT, nullptr)) c->args = {cx, cy, r};
  if (!mPainter.InFrame()) return;
  // A new sub-path keeps the circle from joining the current point with a line.
  mPainter.NewSubPath();
  mPainter.Circle(cx, cy, r);
  mPainter.Close();
}

void IGraphics::PathEllipse(const IRECT& bounds) {
  if (DrawCall* c = Record(EDrawOp::PathEllipse, COLOR_TRANSPARENT, nullptr)) c->rect = bounds;
  if (mPainter.InFrame()) mPainter.Ellipse(bounds);
}

void IGraphics::PathFill(const IPattern& pattern, const IFillOptions& options, const IBlend* blend) {
  // Only the pattern's colour reaches the log and the painter; the fill options are passed on but
  // not recorded.
  Record(EDrawOp::PathFill, pattern.mColor, blend);
  if (mPainter.InFrame()) mPainter.FillPath(pattern.mColor, blend, options);
}

void IGraphics::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options,
                           const IBlend* blend) {
  // The thickness is logged, but the stroke options are not.
  if (DrawCall* c = Record(EDrawOp::PathStroke, pattern.mColor, blend)) c->thickness = thickness;
  if (mPainter.InFrame()) mPainter.StrokePath(pattern.mColor, blend, thickness, options);
}

}  // namespace iplug::igraphics
