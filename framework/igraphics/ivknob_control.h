#pragma once
// IVKnobControl: the vector knob. A disc with a pointer inside a value arc that runs from the
// anchor angle to the value's angle between a1 and a2 (degrees, 0 up, clockwise). Dragging moves
// the value (fine with Ctrl or Shift), the wheel steps it, a double-click sets the default; the
// framework brackets each with one host gesture.

#include <string>

#include "framework/igraphics/icontrol.h"
#include "framework/igraphics/ivstyle.h"

namespace iplug::igraphics {

enum class EDirection { Vertical, Horizontal };

class IVKnobControl : public IControl {
 public:
  // Normalised change per pixel of drag is 1 / (kDragPixelsPerRange x gearing).
  static constexpr double kDragPixelsPerRange = 100.0;
  // Ctrl or Shift divide the drag and the wheel step by this.
  static constexpr double kFineFactor = 10.0;
  // Normalised change per wheel unit.
  static constexpr double kWheelStep = 0.01;

  IVKnobControl(const IRECT& bounds, int paramIdx, const char* label = "", const IVStyle& style = DEFAULT_STYLE,
                bool valueIsEditable = false, bool valueInWidget = false, float a1 = -135.f, float a2 = 135.f,
                float aAnchor = -135.f, EDirection direction = EDirection::Vertical, double gearing = 4.0,
                float trackSize = 2.f);

  void Draw(IGraphics& g) override;
  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;

  // The drawing steps, for knobs that change one of them.
  virtual void DrawBackground(IGraphics& g, const IRECT& r);
  virtual void DrawWidget(IGraphics& g);
  virtual void DrawIndicatorTrack(IGraphics& g, float angle, float cx, float cy, float radius);
  virtual void DrawPointer(IGraphics& g, float angle, float cx, float cy, float radius);
  virtual void DrawLabel(IGraphics& g);
  virtual void DrawValue(IGraphics& g);

  const IColor& GetColor(EVColor which) const { return mStyle.colorSpec[which]; }
  const IVStyle& GetStyle() const { return mStyle; }
  const IRECT& GetWidgetBounds() const { return mWidgetBounds; }
  // The angle of a normalised value.
  float AngleOf(double value) const { return mAngle1 + float(value) * (mAngle2 - mAngle1); }

 protected:
  std::string mLabelStr;
  IVStyle mStyle;
  bool mValueIsEditable;
  bool mValueInWidget;
  float mAngle1;
  float mAngle2;
  float mAnchorAngle;
  EDirection mDirection;
  double mGearing;
  float mTrackSize;
  bool mMouseDown = false;
  IRECT mWidgetBounds;
  IRECT mLabelBounds;
  IRECT mValueBounds;
};

}  // namespace iplug::igraphics
