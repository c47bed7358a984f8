#pragma once
// The layer's paint descriptions as Cairo state, and the current path and clip read back in device
// space: one conversion each, shared by the painter's routes and the mask renderer, so that a
// colour, blend or stroke means the same on every route.

#include <cairo.h>

#include <memory>

#include "framework/igraphics/icolor.h"

namespace iplug::igraphics {

cairo_operator_t ToOperator(const IBlend* blend);

// The colour, weighted by the blend, as the solid source, with the blend's operator.
void SetSource(cairo_t* cr, const IColor& color, const IBlend* blend);

void SetFillRule(cairo_t* cr, EFillRule rule);

// Line width, caps, joins and dash. True where the options give a dash Cairo can use (some
// length above 0, none below); any other dash draws a solid line.
bool SetStroke(cairo_t* cr, float thickness, const IStrokeOptions& options);

// The current path, and the clip as rectangles, in device space; the transform stays as it was.
using DevicePath = std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)>;
using DeviceClip = std::unique_ptr<cairo_rectangle_list_t, decltype(&cairo_rectangle_list_destroy)>;
DevicePath CopyDevicePath(cairo_t* cr);
DeviceClip CopyDeviceClip(cairo_t* cr);

}  // namespace iplug::igraphics
