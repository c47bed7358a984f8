/*
 * Lays out and draws the vector knob and turns mouse input into changes of the normalised value.
 * OnResize caches a label strip at the top, a value strip at the bottom and a centred square
 * widget. Draw then paints the background, widget, label and value from those rectangles in that
 * order. Drag and wheel add a scaled delta to the value and mark the control dirty.
 */
#include "framework/igraphics/ivknob_control.h"

#include <algorithm>
#include <cmath>

#include "framework/igraphics/igraphics.h"

namespace iplug::igraphics {
namespace {

// Room between the value arc and the disc, in design pixels.
constexpr float kTrackToDiscGap = 2.f;

}  // namespace

// A gearing that is zero, negative or not finite becomes 1, because the drag divides by it.
IVKnobControl::IVKnobControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style,
                             bool valueIsEditable, bool valueInWidget, float a1, float a2, float aAnchor,
                             EDirection direction, double gearing, float trackSize)
    : IControl(bounds, paramIdx), mLabelStr(label ? label : ""), mStyle(style), mValueIsEditable(valueIsEditable),
      mValueInWidget(valueInWidget), mAngle1(a1), mAngle2(a2), mAnchorAngle(aAnchor), mDirection(direction),
      mGearing(gearing > 0.0 && std::isfinite(gearing) ? gearing : 1.0), mTrackSize(trackSize) {
  // The cached rectangles are only computed in OnResize, so they must exist before the first Draw.
  OnResize();
}

void IVKnobControl::OnResize() {
  IRECT rest = mRECT;
  mLabelBounds = {};
  mValueBounds = {};
  // Example: a 60x80 control with 14-pixel label and value text gets strips T..T+14 and B-14..B,
  // leaving 60x52. The widget is then the centred 52x52 square scaled by widgetFrac.
  if (mStyle.showLabel && !mLabelStr.empty()) {
    mLabelBounds = rest.GetFromTop(mStyle.labelText.mSize);
    rest.T = mLabelBounds.B;
  }
  if (mStyle.showValue && !mValueInWidget) {
    mValueBounds = rest.GetFromBottom(mStyle.valueText.mSize);
    rest.B = mValueBounds.T;
  }
  mWidgetBounds = rest.GetCentredSquare().GetScaledAboutCentre(std::clamp(mStyle.widgetFrac, 0.f, 1.f));
  if (mStyle.showValue && mValueInWidget) mValueBounds = mWidgetBounds;
}

void IVKnobControl::Draw(IGraphics& g) {
  DrawBackground(g, mRECT);
  DrawWidget(g);
  DrawLabel(g);
  DrawValue(g);
}

void IVKnobControl::DrawBackground(IGraphics& g, const IRECT& r) {
  if (GetColor(kBG).A > 0) g.FillRect(GetColor(kBG), r, &mBlend);
}

void IVKnobControl::DrawWidget(IGraphics& g) {
  const float cx = mWidgetBounds.MW(), cy = mWidgetBounds.MH();
  const float radius = 0.5f * std::min(mWidgetBounds.W(), mWidgetBounds.H());
  const float angle = AngleOf(GetValue());
  // The arc's stroke is centred half a track in from the edge, so its outer edge meets the widget
  // bounds. The disc then shrinks by the track plus the gap, clamped at zero.
  if (mTrackSize > 0.f) DrawIndicatorTrack(g, angle, cx, cy, radius - 0.5f * mTrackSize);
  const float disc = std::max(0.f, radius - mTrackSize - kTrackToDiscGap);
  if (mStyle.drawShadows)
    g.FillCircle(GetColor(kSH), cx + mStyle.shadowOffset, cy + mStyle.shadowOffset, disc, &mBlend);
  g.FillCircle(mMouseDown ? GetColor(kPR) : GetColor(kFG), cx, cy, disc, &mBlend);
  if (mMouseIsOver && GetColor(kHL).A > 0) g.FillCircle(GetColor(kHL), cx, cy, disc, &mBlend);
  if (mStyle.drawFrame) g.DrawCircle(GetColor(kFR), cx, cy, disc, &mBlend, mStyle.frameThickness);
  DrawPointer(g, angle, cx, cy, disc);
}

void IVKnobControl::DrawIndicatorTrack(IGraphics& g, float angle, float cx, float cy, float radius) {
  // Ordering the two angles lets the arc run to either side of the anchor. A value exactly at the
  // anchor draws no arc.
  const float from = std::min(mAnchorAngle, angle), to = std::max(mAnchorAngle, angle);
  if (to > from) g.DrawArc(GetColor(kX1), cx, cy, radius, from, to, &mBlend, mTrackSize);
}

void IVKnobControl::DrawPointer(IGraphics& g, float angle, float cx, float cy, float radius) {
  const double a = AngleToRadians(angle);  // the angle its arc is drawn to
  // The pointer spans 30% to 90% of the disc radius.
  const float inner = 0.3f * radius, outer = 0.9f * radius;
  g.DrawLine(GetColor(kFR), cx + inner * float(std::cos(a)), cy + inner * float(std::sin(a)),
             cx + outer * float(std::cos(a)), cy + outer * float(std::sin(a)), &mBlend, mStyle.frameThickness + 1.f);
}

void IVKnobControl::DrawLabel(IGraphics& g) {
  if (!mLabelBounds.Empty()) g.DrawText(mStyle.labelText, mLabelStr.c_str(), mLabelBounds, &mBlend);
}

void IVKnobControl::DrawValue(IGraphics& g) {
  if (mValueBounds.Empty()) return;
  const std::string text = GetParamDisplayText(true);
  if (!text.empty()) g.DrawText(mStyle.valueText, text.c_str(), mValueBounds, &mBlend);
}

void IVKnobControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y; (void)mod;
  mMouseDown = true;
  SetDirty(false);
}

void IVKnobControl::OnMouseUp(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y; (void)mod;
  mMouseDown = false;
  SetDirty(false);
}

void IVKnobControl::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) {
  (void)x; (void)y;
  // Dragging up (negative dY) raises a vertical knob. Example: with gearing 4, dragging 40 pixels
  // up adds 40/400 = 0.1, or 0.01 with Ctrl or Shift.
  const float pixels = mDirection == EDirection::Vertical ? -dY : dX;
  double delta = double(pixels) / (kDragPixelsPerRange * mGearing);
  if (mod.C || mod.S) delta /= kFineFactor;
  // A zero or non-finite step leaves the value alone and does not redraw.
  if (delta == 0.0 || !std::isfinite(delta)) return;
  SetValue(GetValue() + delta);
  SetDirty(true);
}

void IVKnobControl::OnMouseDblClick(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y; (void)mod;
  SetValueToDefault();
}

void IVKnobControl::OnMouseWheel(float x, float y, const IMouseMod& mod, float d) {
  (void)x; (void)y;
  if (!std::isfinite(d) || d == 0.f) return;
  // Example: one wheel unit adds 0.01, or 0.001 with Ctrl or Shift.
  double step = kWheelStep * d;
  if (mod.C || mod.S) step /= kFineFactor;
  SetValue(GetValue() + step);
  SetDirty(true);
}

}  // namespace iplug::igraphics
