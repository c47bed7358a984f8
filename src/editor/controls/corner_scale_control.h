#pragma once
// CornerScaleControl: the grip in the window's bottom-right corner. Dragging it rescales the
// editor between 0.75x and 2x (the design size stays; only the draw scale changes), a double-click
// returns to 1x, and the diagonal sizing cursor shows while the pointer is over it. [editor] only.

#include "framework/igraphics/icontrol.h"
#include "src/editor/styles/editor_colors.h"

class CornerScaleControl : public iplug::igraphics::IControl {
 public:
  explicit CornerScaleControl(const iplug::igraphics::IRECT& bounds);
  // Gives the cursor back if the grip goes while it shows the sizing cursor (a layout rebuilt
  // under the pointer), so the replaced cursor is not lost.
  ~CornerScaleControl() override;

  void Draw(iplug::igraphics::IGraphics& g) override;
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // Right or down grows the window, left or up shrinks it: the larger of the two movements counts.
  void OnMouseDrag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;

 private:
  // The window width in pixels (without the screen's scale) at the draw scale, truncated.
  float CurrentWindowWidth() const;

  float mBaseWidth = 880.f;  // the editor's design width
  float mMinScale = 0.75f;
  float mMaxScale = 2.f;
  iplug::igraphics::IColor mColor = editor_styles::kRing;
  iplug::igraphics::IColor mMouseOverColor = editor_styles::kGripHoverColor;
  float mDragStartWidth = 0.f;  // window width when the drag began
  float mDragAccum = 0.f;       // window pixels dragged since the press
  bool mCursorSet = false;      // the sizing cursor shows
  int mPrevCursor = 0;          // the cursor it replaced
};
