#pragma once
// PillToggleControl: a pill-shaped on/off switch bound to a two-state parameter (Bypass, the
// sections' ACTIVE switches, TRUE PEAK, LOOKAHEAD). A round-ended back with an outline, a dot at
// the left and the state's text. [editor] only.

#include <functional>
#include <string>

#include "framework/igraphics/icontrol.h"
#include "src/editor/styles/editor_colors.h"

namespace halvorsk::controls {

class PillToggleControl : public iplug::igraphics::IControl {
 public:
  using IColor = iplug::igraphics::IColor;
  using IRECT = iplug::igraphics::IRECT;
  using IText = iplug::igraphics::IText;

  // A locked pill is drawn as on, at this share of its blend weight.
  static constexpr float kLockedBlendWeight = 0.55f;

  // offText shows while the value is 0.5 or less, onText above. The dot is 5 x dotScale pixels
  // across, in the accent while the pill is lit: on, or off with litWhenOff (the Bypass pill).
  PillToggleControl(const IRECT& bounds, int paramIdx, const std::string& offText, const std::string& onText,
                    const IText& style, float dotScale, const IColor& accent, bool litWhenOff);

  // While the predicate holds, the pill shows on, dimmed, and ignores clicks; empty: never locked.
  void SetLockedFunc(std::function<bool()> lockedFunc) { mLockedFunc = std::move(lockedFunc); }
  bool IsLocked() const { return mLockedFunc && mLockedFunc(); }

  void Draw(iplug::igraphics::IGraphics& g) override;
  // A click toggles 0 <-> 1 and sends it (the framework holds the press's host gesture).
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;

 private:
  IColor mBackColor = editor_styles::kMainPanelColor;
  IColor mOutlineColor = editor_styles::kFaint;  // unlit
  IColor mLitOutlineColor = editor_styles::kDim;
  IColor mDotColor;                              // lit: the accent, opaque
  IColor mUnlitDotColor = editor_styles::kFaint;
  std::string mOffText;
  std::string mOnText;
  IText mPillText;
  float mDotScale;
  bool mLitWhenOff;
  std::function<bool()> mLockedFunc;
};

}  // namespace halvorsk::controls
