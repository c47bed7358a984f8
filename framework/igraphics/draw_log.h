#pragma once
// The recording of drawing calls that tests inspect: each public drawing operation of IGraphics,
// in design pixels, as it was called (shapes are not broken into their paths).

#include <string>
#include <vector>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/itext.h"

namespace iplug::igraphics {

class IControl;

enum class EDrawOp {
  FillRect, DrawRect, FillRoundRect, DrawRoundRect, FillCircle, DrawCircle, FillEllipse, DrawEllipse,
  FillTriangle, DrawTriangle, FillArc, DrawArc, DrawLine, DrawText, DrawSVG,
  PathClear, PathMoveTo, PathLineTo, PathArc, PathClose, PathRect, PathRoundRect, PathCircle,
  PathEllipse, PathFill, PathStroke,
};

const char* DrawOpName(EDrawOp op);

struct DrawCall {
  EDrawOp op = EDrawOp::FillRect;
  IColor color;             // the colour, or the pattern's colour
  IRECT rect;               // the rectangle given (bounds of text, ellipse, round rect, SVG)
  std::vector<float> args;  // the numbers given, in call order: points, radii, angles
  float thickness = 0.f;    // strokes only
  float blendWeight = 1.f;  // 1 without a blend
  bool hasBlend = false;
  std::string text;         // DrawText
  IText style;              // DrawText
  const IControl* control = nullptr;  // the control being drawn; nullptr for overlays

  // Field for field (a coordinate that is not a number differs from every other).
  bool operator==(const DrawCall& other) const = default;
};

}  // namespace iplug::igraphics
