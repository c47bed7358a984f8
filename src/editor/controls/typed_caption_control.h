#pragma once
// TypedCaptionControl: the value caption under a knob. It shows the parameter's display text on a
// transparent back, in the entry style's colour while the mouse is over it; a left click opens a
// text field over it, pre-filled with the shown text, and the typed number becomes the value.
// [editor] only.

#include "framework/igraphics/stock_controls.h"

namespace halvorsk::controls::typed_value {

class TypedCaptionControl : public iplug::igraphics::ICaptionControl {
 public:
  // Characters the text field takes.
  static constexpr int kEntryLength = 16;
  // The field's height in design pixels, centred on the caption.
  static constexpr float kEntryHeight = 18.f;

  TypedCaptionControl(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IText& captionStyle,
                      const iplug::igraphics::IText& entryStyle);

  void Draw(iplug::igraphics::IGraphics& g) override;
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // Text that is no number changes nothing.
  void OnTextEntryCompletion(const char* str, int valIdx) override;

 private:
  void OpenEntry(const iplug::igraphics::IMouseMod& mod);

  iplug::igraphics::IText mEntryText;
};

}  // namespace halvorsk::controls::typed_value
