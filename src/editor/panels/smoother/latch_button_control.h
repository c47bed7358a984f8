#pragma once
// smoother_panel::LatchButtonControl: a round-ended button that latches a state held elsewhere
// (the plug-in's DELTA view) through a getter and a setter instead of a parameter. Lit, it is
// filled with the accent; any button sets the opposite of what the getter says, and the next
// frame shows it. Without a getter it draws unlit; without either function it ignores clicks.
// [editor] only.

#include <functional>
#include <string>

#include "framework/igraphics/drawing_record.h"
#include "framework/igraphics/icolor.h"
#include "framework/igraphics/icontrol.h"
#include "framework/igraphics/itext.h"
#include "src/editor/styles/editor_colors.h"

namespace smoother_panel {

using LatchGetter = std::function<bool()>;
using LatchSetter = std::function<void(bool)>;

class LatchButtonControl : public iplug::igraphics::IControl {
 public:
  // accent: the outline when lit, and at alpha 77 the fill.
  LatchButtonControl(const iplug::igraphics::IRECT& bounds, const std::string& label,
                     const iplug::igraphics::IText& labelText, const iplug::igraphics::IColor& accent,
                     LatchGetter getter, LatchSetter setter);

  void Draw(iplug::igraphics::IGraphics& g) override;
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  bool IsDirty() override { return true; }
  // While what it shows stands still, its last pixels do.
  bool IsPictureUnchanged() override { return mDrawing.Repeats(*this); }

  bool IsLit() const { return mGetter && mGetter(); }

 private:
  std::string mLabel;
  iplug::igraphics::IText mLabelText;
  iplug::igraphics::IColor mAccentColor;
  iplug::igraphics::IColor mOffOutlineColor = editor_styles::kFineColor;
  LatchGetter mGetter;
  LatchSetter mSetter;
  iplug::igraphics::DrawingRecord mDrawing;  // the calls of the last picture
};

}  // namespace smoother_panel
