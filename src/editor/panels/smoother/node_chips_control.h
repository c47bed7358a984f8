#pragma once
// smoother_panel::NodeChipsControl: the row of six chips under the Smoother knobs, one per node,
// each labelled with its node's frequency. A press on a chip selects its node; a press on the
// selected chip switches that node on or off, one complete host gesture. Any button does, so a
// double-click on an unselected chip selects it and then switches it, as two clicks would.
// Bound to no parameter, it is asked at every frame whether the nodes it shows moved (the host
// changes them without telling it) and redrawn when they did: twelve antialiased outlines and
// fills cost more at the larger window scales than a frame can give them every time. [editor] only.
//
// The chips fill the row the control is given, which is also where it takes the mouse; it draws a
// little beyond the row, so that the selected chip's ring and the outlines' outer halves are not
// cut off at the row's edges.

#include <array>
#include <string>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/itext.h"
#include "src/editor/panels/smoother/node_control.h"

namespace smoother_panel {

class NodeChipsControl : public NodeControl {
 public:
  static constexpr float kChipWidth = 44.0f;
  static constexpr float kChipPitch = 50.0f;  // a chip and the 6 px gap after it
  static constexpr float kSelectedRingGrowth = 1.0f;
  // The ring's growth and half its 1 px line.
  static constexpr float kDrawMargin = kSelectedRingGrowth + 0.5f;

  // bounds: the row of chips. accent: an on chip's outline, and at alpha 46 its fill; offOutline: an
  // off chip's outline; selectedRing: the ring 1 px outside the selected chip; onText, offText: the
  // labels' colours.
  NodeChipsControl(const iplug::igraphics::IRECT& bounds, int paramBase, int* selectedNode,
                   const iplug::igraphics::IText& chipText, const iplug::igraphics::IColor& accent,
                   const iplug::igraphics::IColor& offOutline, const iplug::igraphics::IColor& selectedRing,
                   const iplug::igraphics::IColor& onText, const iplug::igraphics::IColor& offText);

  void Draw(iplug::igraphics::IGraphics& g) override;
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // Marked dirty, or what the chips show changed since they were drawn.
  bool IsDirty() override;

  // Chip k's rectangle (k = 0 .. 5).
  iplug::igraphics::IRECT ChipRect(int chip) const;
  // The chip under the point, or -1 (a gap, or outside the row).
  int ChipAt(float x, float y) const;

 private:
  // What the drawing depends on besides the control's own members.
  struct ShownNodes {
    std::array<double, kNodeCount> freqHz{};
    std::array<bool, kNodeCount> on{};
    int selected = -1;
    bool operator==(const ShownNodes&) const = default;
  };
  ShownNodes CurrentNodes() const;

  iplug::igraphics::IText mChipText;
  iplug::igraphics::IColor mAccentColor;
  iplug::igraphics::IColor mOffOutlineColor;
  iplug::igraphics::IColor mSelectedRingColor;
  iplug::igraphics::IColor mOnTextColor;
  iplug::igraphics::IColor mOffTextColor;
  ShownNodes mDrawnNodes;
};

// A chip's label for a frequency in Hz: "800" below 1 kHz, "2.5k" below 10 kHz, "12k" above; a
// label that would end in ".0k" drops the ".0" ("1k", "10k").
std::string ChipLabel(double hz);

}  // namespace smoother_panel
