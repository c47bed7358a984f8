#pragma once
// width_panel::DecidedReadoutControl: one line telling what the Width section decided, a dim
// label and a bright value centred together as one line. Read-only: it ignores the mouse, so
// whatever lies beneath stays usable. [editor] only.

#include <functional>
#include <string>
#include <utility>

#include "framework/igraphics/drawing_record.h"
#include "framework/igraphics/icontrol.h"

namespace width_panel {

// (label, value); either may be empty.
using DecidedTextFunc = std::function<std::pair<std::string, std::string>()>;

class DecidedReadoutControl : public iplug::igraphics::IControl {
 public:
  // Between label and value when both show, in design pixels.
  static constexpr float kLabelValueGap = 4.f;

  // Both styles are drawn left-aligned in boxes the control measures itself.
  DecidedReadoutControl(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IText& labelStyle,
                        const iplug::igraphics::IText& valueStyle, DecidedTextFunc textFunc);

  // The decision changes with the audio, which tells nobody: asked anew every frame.
  bool IsDirty() override { return true; }
  // While what it shows stands still, its last pixels do.
  bool IsPictureUnchanged() override { return mDrawing.Repeats(*this); }
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  iplug::igraphics::IText mLabelText;
  iplug::igraphics::IText mValueText;
  DecidedTextFunc mTextFunc;
  iplug::igraphics::DrawingRecord mDrawing;  // the calls of the last picture
};

}  // namespace width_panel
