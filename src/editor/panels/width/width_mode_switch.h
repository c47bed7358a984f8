#pragma once
// width_panel::ModeSwitchControl: the Width Mode switch, three capsules stacked top to bottom,
// AUTO / STEREO / MONO; the selected one is filled and outlined in the accent. [editor] only.

#include <array>

#include "framework/igraphics/icontrol.h"
#include "src/editor/styles/editor_colors.h"

namespace width_panel {

class ModeSwitchControl : public iplug::igraphics::IControl {
 public:
  static constexpr int kNumSegments = 3;

  // segmentStyle: the labels' style (centred); the unselected labels take a dim colour instead of
  // its foreground.
  ModeSwitchControl(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::IText& segmentStyle,
                    const iplug::igraphics::IColor& accent);

  // Segment i (0 AUTO, 1 STEREO, 2 MONO), in design pixels.
  iplug::igraphics::IRECT GetSegmentRECT(int i) const;
  // The segment the value selects: normalised 0, 0.5, 1 -> 0, 1, 2.
  int GetSelectedSegment() const { return static_cast<int>(GetValue() * 2.0 + 0.5); }

  void Draw(iplug::igraphics::IGraphics& g) override;
  // A press in segment i sends i x 0.5, also when i is already selected; a gap sends nothing.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;

 private:
  const std::array<const char*, kNumSegments> mLabels{"AUTO", "STEREO", "MONO"};
  iplug::igraphics::IText mSegmentText;
  iplug::igraphics::IColor mSelectedOutlineColor;
  iplug::igraphics::IColor mSelectedFillColor;
  iplug::igraphics::IColor mOutlineColor = editor_styles::kFaint;
  iplug::igraphics::IColor mDimTextColor = editor_styles::kDim;
};

}  // namespace width_panel
