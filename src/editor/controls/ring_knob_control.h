#pragma once
// RingKnobControl: the framework's vector knob with the whole travel a1..a2 drawn as a faint ring
// under its value arc, so the range shows at any value. [editor] only.

#include "framework/igraphics/ivknob_control.h"

namespace halvorsk::controls {

class RingKnobControl : public iplug::igraphics::IVKnobControl {
 public:
  // The knob's own arguments, then the ring's colour.
  RingKnobControl(const iplug::igraphics::IRECT& bounds, int paramIdx, const char* label,
                  const iplug::igraphics::IVStyle& style, bool valueIsEditable, bool valueInWidget, float a1,
                  float a2, float aAnchor, iplug::igraphics::EDirection direction, double gearing, float trackSize,
                  const iplug::igraphics::IColor& ringColor);

  void DrawIndicatorTrack(iplug::igraphics::IGraphics& g, float angle, float cx, float cy, float radius) override;

 private:
  iplug::igraphics::IColor mRingColor;
};

}  // namespace halvorsk::controls
