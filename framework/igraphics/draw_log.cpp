/*
 * Turns each recorded drawing operation into its enumerator's name as text, so a recorded call can
 * be printed or compared by name; the switch has one case for each operation EDrawOp lists.
 */
#include "framework/igraphics/draw_log.h"

namespace iplug::igraphics {

// Returns a string literal, so the pointer stays valid for the whole program and is never freed by
// the caller.
const char* DrawOpName(EDrawOp op) {
  switch (op) {
    case EDrawOp::FillRect: return "FillRect";
    case EDrawOp::DrawRect: return "DrawRect";
    case EDrawOp::FillRoundRect: return "FillRoundRect";
    case EDrawOp::DrawRoundRect: return "DrawRoundRect";
    case EDrawOp::FillCircle: return "FillCircle";
    case EDrawOp::DrawCircle: return "DrawCircle";
    case EDrawOp::FillEllipse: return "FillEllipse";
    case EDrawOp::DrawEllipse: return "DrawEllipse";
    case EDrawOp::FillTriangle: return "FillTriangle";
    case EDrawOp::DrawTriangle: return "DrawTriangle";
    case EDrawOp::FillArc: return "FillArc";
    case EDrawOp::DrawArc: return "DrawArc";
    case EDrawOp::DrawLine: return "DrawLine";
    case EDrawOp::DrawText: return "DrawText";
    case EDrawOp::DrawSVG: return "DrawSVG";
    case EDrawOp::PathClear: return "PathClear";
    case EDrawOp::PathMoveTo: return "PathMoveTo";
    case EDrawOp::PathLineTo: return "PathLineTo";
    case EDrawOp::PathArc: return "PathArc";
    case EDrawOp::PathClose: return "PathClose";
    case EDrawOp::PathRect: return "PathRect";
    case EDrawOp::PathRoundRect: return "PathRoundRect";
    case EDrawOp::PathCircle: return "PathCircle";
    case EDrawOp::PathEllipse: return "PathEllipse";
    case EDrawOp::PathFill: return "PathFill";
    case EDrawOp::PathStroke: return "PathStroke";
  }
  // Reached only by a value outside the enumerators, such as one cast from an int, or by an
  // operation added to EDrawOp without a case above.
  return "?";
}

}  // namespace iplug::igraphics
