/*
 * Draws the pill from its bound value and the lock predicate. The back is a rounded rectangle with
 * a corner radius of half its height. The outline and dot are lit when the on state differs from
 * litWhenOff, and the state's text sits right of the dot. A lock forces the on look and scales the
 * blend weight down. A click flips the value between 0 and 1 unless the pill is locked.
 */
#include "src/editor/controls/pill_toggle_control.h"

#include "framework/igraphics/igraphics.h"

namespace halvorsk::controls {

using namespace iplug::igraphics;

namespace {

// The dot's diameter at dot scale 1, in design pixels.
constexpr float kDotDiameter = 5.f;
// The dot's left edge and the text's right edge sit this share of the corner radius inside the pill.
constexpr float kInsetOfRadius = 0.6f;

}  // namespace

PillToggleControl::PillToggleControl(const IRECT& bounds, int paramIdx, const std::string& offText,
                                     const std::string& onText, const IText& style, float dotScale,
                                     const IColor& accent, bool litWhenOff)
    : IControl(bounds, paramIdx), mDotColor(accent.WithAlpha(255)), mOffText(offText), mOnText(onText),
      mPillText(style), mDotScale(dotScale), mLitWhenOff(litWhenOff) {}

void PillToggleControl::Draw(IGraphics& g) {
  const bool locked = IsLocked();
  // A locked pill draws as on whatever its value.
  const bool on = locked || GetValue() > 0.5;
  // Example: the Bypass pill, with litWhenOff, is lit at value 0 and unlit at value 1.
  const bool lit = on != mLitWhenOff;
  IBlend blend = mBlend;
  if (locked) blend.mWeight *= kLockedBlendWeight;

  // A radius of half the height gives fully round ends.
  const float r = 0.5f * mRECT.H();
  g.FillRoundRect(mBackColor, mRECT, r, &blend);
  g.DrawRoundRect(lit ? mLitOutlineColor : mOutlineColor, mRECT, r, &blend, 1.f);

  const float d = kDotDiameter * mDotScale;
  const float x0 = mRECT.L + kInsetOfRadius * r;
  const float cy = mRECT.MH();
  g.FillEllipse(lit ? mDotColor : mUnlitDotColor, {x0, cy - 0.5f * d, x0 + d, cy + 0.5f * d}, &blend);

  // The text runs from the dot's right edge to the same inset from the pill's right end.
  const IRECT textBounds{x0 + d, mRECT.T, mRECT.R - kInsetOfRadius * r, mRECT.B};
  g.DrawText(mPillText, (on ? mOnText : mOffText).c_str(), textBounds, &blend);
}

void PillToggleControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y; (void)mod;
  if (IsLocked()) return;
  // Any value above 0.5 counts as on, so 0.7 goes to 0 and 0.3 goes to 1.
  SetValue(GetValue() > 0.5 ? 0.0 : 1.0);
  SetDirty(true);
}

}  // namespace halvorsk::controls
