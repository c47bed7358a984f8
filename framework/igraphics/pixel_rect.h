#pragma once
// PixelRect: a rectangle of whole device pixels, [left, right) x [top, bottom).

namespace iplug::igraphics {

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

}  // namespace iplug::igraphics
