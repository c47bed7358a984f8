// The painter's frame context, its paths, and the routing of the paint calls (the table in
// painter.h); what the routes decline, Cairo paints here.

#include "framework/igraphics/painter.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <numbers>

#include "framework/igraphics/cairo_state.h"
#include "framework/igraphics/isvg.h"

namespace iplug::igraphics {

// Only the measuring context is released here; the frame's context is destroyed by EndFrame.
Painter::~Painter() {
  if (mMeasureCr) cairo_destroy(mMeasureCr);
}

void Painter::BeginFrame(cairo_surface_t* surface) {
  mCr = cairo_create(surface);
  SetTextOptions(mCr);
}

void Painter::EndFrame() {
  // Flushing before destroying puts Cairo's pending drawing into the surface's memory before the
  // caller reads it.
  cairo_surface_flush(cairo_get_target(mCr));
  cairo_destroy(mCr);
  mCr = nullptr;
}

void Painter::PushClip(std::span<const IRECT> deviceRects, float scale) {
  // The save lets PopClip's restore bring back both the clip and the transform in one step.
  cairo_save(mCr);
  // The rectangles are built at the identity matrix, so they are device pixels; the scale applied
  // afterwards affects only later drawing.
  cairo_identity_matrix(mCr);
  cairo_new_path(mCr);
  for (const IRECT& r : deviceRects) Rect(r);
  cairo_clip(mCr);
  cairo_scale(mCr, scale, scale);
}

void Painter::PopClip() {
  // Cairo's saved state does not include the path, so it is cleared here rather than carried past
  // the pop.
  cairo_new_path(mCr);
  cairo_restore(mCr);
}

void Painter::FillClip(const IColor& color, const IBlend* blend) {
  SetSource(mCr, color, blend);
  cairo_paint(mCr);
}

void Painter::BeginLayer(cairo_surface_t* image, int x, int y, float scale) {
  // The frame's context waits in mFrameCr, and InLayer tests it; a second BeginLayer would
  // overwrite it, hence no nesting.
  mFrameCr = mCr;
  mCr = cairo_create(image);
  SetTextOptions(mCr);
  // The translation comes before the scale, so a design point p lands at scale * p - (x, y). With
  // x = 100 and scale 2, design x 60 lands at image column 20.
  cairo_translate(mCr, -x, -y);
  cairo_scale(mCr, scale, scale);
}

void Painter::EndLayer() {
  cairo_surface_flush(cairo_get_target(mCr));
  cairo_destroy(mCr);
  mCr = mFrameCr;
  mFrameCr = nullptr;
}

void Painter::PaintLayer(cairo_surface_t* image, int x, int y, int opaqueTop, int opaqueBottom) {
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  cairo_save(mCr);
  // The identity matrix makes x, y and the opaque rows device pixels, whatever scale is current.
  cairo_identity_matrix(mCr);
  cairo_set_source_surface(mCr, image, x, y);
  // With height 100, opaqueTop 10 and opaqueBottom 90, rows 10 to 89 are copied and rows 0 to 9
  // and 90 to 99 are composited; with no opaque rows the whole image is composited at once.
  if (opaqueBottom > opaqueTop) {
    // Over opaque pixels compositing gives the layer's own: a copy is the same, and cheaper.
    cairo_save(mCr);
    cairo_rectangle(mCr, x, y + opaqueTop, width, opaqueBottom - opaqueTop);
    cairo_clip(mCr);
    cairo_set_operator(mCr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(mCr);
    // The restore drops the band's clip and its SOURCE operator; the two rectangles below then
    // clip the last paint to the remaining rows, inside the frame's clip.
    cairo_restore(mCr);
    cairo_rectangle(mCr, x, y, width, opaqueTop);
    cairo_rectangle(mCr, x, y + opaqueBottom, width, height - opaqueBottom);
    cairo_clip(mCr);
  }
  cairo_paint(mCr);
  cairo_restore(mCr);
}

void Painter::NewPath() { cairo_new_path(mCr); }

void Painter::NewSubPath() { cairo_new_sub_path(mCr); }

void Painter::MoveTo(float x, float y) { cairo_move_to(mCr, x, y); }

void Painter::LineTo(float x, float y) {
  // Without a current point this acts as a move, so a path may begin with LineTo.
  if (cairo_has_current_point(mCr))
    cairo_line_to(mCr, x, y);
  else
    cairo_move_to(mCr, x, y);
}

void Painter::Polyline(std::initializer_list<float> xy) {
  const float* p = xy.begin();
  MoveTo(p[0], p[1]);
  // Needs at least one pair; a trailing odd value is ignored, so {0, 0, 10, 5, 20} moves to (0, 0)
  // and draws a line to (10, 5).
  for (std::size_t i = 2; i + 1 < xy.size(); i += 2) LineTo(p[i], p[i + 1]);
}

void Painter::Close() { cairo_close_path(mCr); }

void Painter::Arc(float cx, float cy, float r, float a1, float a2, EWinding winding) {
  // With y pointing down, Cairo's increasing angle turns clockwise on screen; a negative radius is
  // drawn as 0.
  if (winding == EWinding::CW)
    cairo_arc(mCr, cx, cy, std::max(0.f, r), AngleToRadians(a1), AngleToRadians(a2));
  else
    cairo_arc_negative(mCr, cx, cy, std::max(0.f, r), AngleToRadians(a1), AngleToRadians(a2));
}

void Painter::Circle(float cx, float cy, float r) {
  cairo_arc(mCr, cx, cy, std::max(0.f, r), 0.0, 2.0 * std::numbers::pi);
}

void Painter::Rect(const IRECT& b) { cairo_rectangle(mCr, b.L, b.T, b.W(), b.H()); }

void Painter::RoundRect(const IRECT& b, float cornerRadius) {
  // The radius is clamped to half the shorter side: a 40 x 20 box asked for 15 gets 10, making a
  // pill. A zero or NaN radius fails the test below and becomes a plain rectangle.
  const double r = std::clamp(double(cornerRadius), 0.0, 0.5 * std::min(b.W(), b.H()));
  if (!(r > 0.0)) {
    Rect(b);
    return;
  }
  constexpr double kQuarter = std::numbers::pi / 2.0;
  // A new sub-path keeps the first arc from joining a line from the previous point; each later arc
  // adds the straight edge from the last arc's end.
  cairo_new_sub_path(mCr);
  cairo_arc(mCr, b.R - r, b.T + r, r, -kQuarter, 0.0);
  cairo_arc(mCr, b.R - r, b.B - r, r, 0.0, kQuarter);
  cairo_arc(mCr, b.L + r, b.B - r, r, kQuarter, 2.0 * kQuarter);
  cairo_arc(mCr, b.L + r, b.T + r, r, 2.0 * kQuarter, 3.0 * kQuarter);
  cairo_close_path(mCr);
}

void Painter::Ellipse(const IRECT& bounds) {
  // A zero, negative or NaN size draws nothing, since scaling by zero would leave Cairo's matrix
  // non-invertible.
  if (!(bounds.W() > 0.f) || !(bounds.H() > 0.f)) return;
  cairo_save(mCr);
  cairo_translate(mCr, bounds.MW(), bounds.MH());
  cairo_scale(mCr, 0.5 * bounds.W(), 0.5 * bounds.H());
  cairo_new_sub_path(mCr);
  cairo_arc(mCr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
  cairo_close_path(mCr);
  // The arc is stored in device space, so restoring the matrix keeps the ellipse while dropping
  // the stretch of the unit circle.
  cairo_restore(mCr);
}

void Painter::PaintShape(const IColor& color, const IBlend* blend, const ShapePaint& paint) {
  // A mask composites like the shape itself for bounded operators; Clobber also clears around it.
  const bool maskRoute = mShapeMasksEnabled && ToOperator(blend) != CAIRO_OPERATOR_SOURCE;
  // When the mask route declines, nothing has been painted, and Cairo draws the path below.
  if (maskRoute && PaintThroughMask(color, blend, paint)) return;
  SetSource(mCr, color, blend);
  PaintShapePath(mCr, paint);
}

void Painter::FillPath(const IColor& color, const IBlend* blend, const IFillOptions& options) {
  // The source and fill rule are set first, so Cairo's fill has them when the graph route
  // declines.
  SetSource(mCr, color, blend);
  SetFillRule(mCr, options.mFillRule);
  // The own rasteriser composites OVER only, and a path kept for more drawing stays Cairo's.
  const bool graphRoute = mGraphPathsEnabled && ToOperator(blend) == CAIRO_OPERATOR_OVER && !options.mPreserve;
  if (graphRoute && FillGraph(color, blend)) return;
  if (options.mPreserve)
    cairo_fill_preserve(mCr);
  else
    cairo_fill(mCr);
}

void Painter::StrokePath(const IColor& color, const IBlend* blend, float thickness, const IStrokeOptions& options) {
  SetSource(mCr, color, blend);
  // SetStroke reports a dash; dashed strokes always go to Cairo.
  const bool dashed = SetStroke(mCr, thickness, options);
  const bool graphRoute =
      mGraphPathsEnabled && ToOperator(blend) == CAIRO_OPERATOR_OVER && !options.mPreserve && !dashed;
  if (graphRoute && StrokeGraph(color, blend, thickness, options)) return;
  if (options.mPreserve)
    cairo_stroke_preserve(mCr);
  else
    cairo_stroke(mCr);
}

void Painter::DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend) {
  cairo_save(mCr);
  // Drawing the document into a group lets its overlapping parts composite once, with the blend's
  // operator and weight; the restore then resets the operator.
  cairo_push_group(mCr);
  const RsvgRectangle viewport{bounds.L, bounds.T, bounds.W(), bounds.H()};
  rsvg_handle_render_document(svg.GetHandle(), mCr, &viewport, nullptr);
  cairo_pop_group_to_source(mCr);
  cairo_set_operator(mCr, ToOperator(blend));
  cairo_paint_with_alpha(mCr, BlendWeight(blend));
  cairo_restore(mCr);
}

void Painter::EnableShapeMasks(bool enable) {
  mShapeMasksEnabled = enable;
  // Turning the route off also frees its stored shape masks; the glyph and text masks stay.
  if (!enable) mShapeMasks.Clear();
}

}  // namespace iplug::igraphics
