/*
 * Draws a round-ended button whose lit state comes from the getter each time it draws. A press
 * sends the negation of that state through the setter. The control keeps no copy of the state, so
 * what it shows is whatever the getter returns at the next draw.
 */
#include "src/editor/panels/smoother/latch_button_control.h"

#include "framework/igraphics/igraphics.h"

namespace smoother_panel {

using namespace iplug::igraphics;

namespace {

constexpr int kLitFillAlpha = 77;

}  // namespace

LatchButtonControl::LatchButtonControl(const IRECT& bounds, const std::string& label, const IText& labelText,
                                       const IColor& accent, LatchGetter getter, LatchSetter setter)
    : IControl(bounds),
      mLabel(label),
      mLabelText(labelText),
      mAccentColor(accent),
      mGetter(std::move(getter)),
      mSetter(std::move(setter)) {}

void LatchButtonControl::Draw(IGraphics& g) {
  const bool lit = IsLit();
  // Half the height as the corner radius makes both ends full semicircles.
  const float r = 0.5f * mRECT.H();
  if (lit) g.FillRoundRect(mAccentColor.WithAlpha(kLitFillAlpha), mRECT, r);
  g.DrawRoundRect(lit ? mAccentColor : mOffOutlineColor, mRECT, r, nullptr, 1.0f);
  g.DrawText(mLabelText, mLabel.c_str(), mRECT);
}

void LatchButtonControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y; (void)mod;
  // The getter is read at the moment of the press, so the value sent is the opposite of the
  // current state, not of the last drawn one.
  if (mGetter && mSetter) mSetter(!mGetter());
}

}  // namespace smoother_panel
