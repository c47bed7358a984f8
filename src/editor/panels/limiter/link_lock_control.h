#pragma once
// The padlock between the Limiter's THRESHOLD and CEILING knobs, bound to the Limiter Link
// parameter: closed and filled in the accent with two link marks while linked, open and dim
// (brighter under the mouse) while not. A press toggles the parameter; the layer brackets the
// press with the host gesture, and a double-click, which the layer takes as a second press of its
// own, toggles twice. What the link does to the two knobs is the plug-in's. [editor]

#include "framework/igraphics/icontrol.h"
#include "src/editor/styles/editor_colors.h"

namespace halvorsk::controls::limiter_panel {

class LinkLockControl : public iplug::igraphics::IControl {
 public:
  LinkLockControl(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IColor& accent);

  void Draw(iplug::igraphics::IGraphics& g) override;
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;

  // The parameter is on (value > 0.5).
  bool IsLinked() const;

 private:
  iplug::igraphics::IColor mLinkedColor;  // the accent, opaque: the padlock while linked
  iplug::igraphics::IColor mLinkMarkColor;  // the accent at 0.6 opacity: the marks to either knob
  iplug::igraphics::IColor mColor = editor_styles::kDim;                     // unlinked
  iplug::igraphics::IColor mMouseOverColor = editor_styles::kLinkHoverColor;  // unlinked, under the mouse
};

}  // namespace halvorsk::controls::limiter_panel
