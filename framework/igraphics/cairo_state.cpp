/*
 * Turns the layer's blend, colour, fill rule and stroke options into Cairo state, and copies the
 * current path or clip with the transform briefly set to identity so that the copy comes back in
 * device coordinates.
 */
#include "framework/igraphics/cairo_state.h"

#include <algorithm>
#include <vector>

namespace iplug::igraphics {
namespace {

// What copy(cr) gives with the transform set aside: Cairo hands paths and clips back in user space.
template <typename Copy>
auto InDeviceSpace(cairo_t* cr, Copy copy) {
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // Under the identity matrix, user space is device space, so Cairo's user-space copy is in device
  // units. The saved matrix is put back afterwards, or later drawing would lose the transform.
  cairo_identity_matrix(cr);
  auto copied = copy(cr);
  cairo_set_matrix(cr, &ctm);
  return copied;
}

}  // namespace

cairo_operator_t ToOperator(const IBlend* blend) {
  // With no blend, or any method other than Clobber or Add, drawing uses OVER.
  if (!blend) return CAIRO_OPERATOR_OVER;
  switch (blend->mMethod) {
    case EBlend::Clobber: return CAIRO_OPERATOR_SOURCE;
    case EBlend::Add: return CAIRO_OPERATOR_ADD;
    default: return CAIRO_OPERATOR_OVER;
  }
}

void SetSource(cairo_t* cr, const IColor& color, const IBlend* blend) {
  const SourceColor source = ToSourceColor(color, blend);
  cairo_set_source_rgba(cr, source.red, source.green, source.blue, source.alpha);
  cairo_set_operator(cr, ToOperator(blend));
}

void SetFillRule(cairo_t* cr, EFillRule rule) {
  cairo_set_fill_rule(cr, rule == EFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

bool SetStroke(cairo_t* cr, float thickness, const IStrokeOptions& options) {
  // A negative thickness is clamped to 0 rather than passed to Cairo.
  cairo_set_line_width(cr, std::max(0.f, thickness));
  cairo_set_miter_limit(cr, options.mMiterLimit);
  cairo_set_line_cap(cr, options.mCapOption == ELineCap::Round    ? CAIRO_LINE_CAP_ROUND
                         : options.mCapOption == ELineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                  : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, options.mJoinOption == ELineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                          : options.mJoinOption == ELineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                    : CAIRO_LINE_JOIN_MITER);
  const std::vector<double> dash(options.mDash.begin(), options.mDash.end());
  // Usable means at least one positive length and no negative one: {0, 4} passes, while {0, 0},
  // {3, -1} and an empty dash fail.
  const bool dashUsable = std::any_of(dash.begin(), dash.end(), [](double d) { return d > 0.0; }) &&
                          std::all_of(dash.begin(), dash.end(), [](double d) { return d >= 0.0; });
  // A count of 0 turns Cairo's dashing off, so an unusable dash strokes solid.
  cairo_set_dash(cr, dashUsable ? dash.data() : nullptr, dashUsable ? int(dash.size()) : 0, options.mDashOffset);
  return dashUsable;
}

// The unique_ptr frees the copy with Cairo's matching destroy function.
DevicePath CopyDevicePath(cairo_t* cr) { return {InDeviceSpace(cr, cairo_copy_path), cairo_path_destroy}; }

DeviceClip CopyDeviceClip(cairo_t* cr) {
  return {InDeviceSpace(cr, cairo_copy_clip_rectangle_list), cairo_rectangle_list_destroy};
}

}  // namespace iplug::igraphics
