/*
 * Draws one chip per node from each node's current Freq and On values and the shared selection. It
 * keeps that snapshot in mDrawnNodes so IsDirty can compare it with the live values every frame
 * and ask for a redraw only when they differ. Presses go through ChipAt, which uses the same
 * ChipRect geometry as the drawing. A press on the chip that is already selected toggles that
 * node's On parameter before selecting it again.
 */
#include "src/editor/panels/smoother/node_chips_control.h"

#include <cstdio>
#include <cstring>

#include "framework/igraphics/igraphics.h"

namespace smoother_panel {

using namespace iplug::igraphics;

namespace {

constexpr int kOnFillAlpha = 46;
constexpr std::size_t kLabelBytes = 16;

}  // namespace

// For example, 2500 Hz gives "2.5k" and 800 Hz gives "800". 1000 Hz first prints as "1.0k", and
// 9999 Hz prints as "10.0k" because of rounding; both are then trimmed below to "1k" and "10k".
std::string ChipLabel(double hz) {
  char text[kLabelBytes];
  if (hz < 1000.0)
    std::snprintf(text, sizeof text, "%.0f", hz);
  else if (hz < 10000.0)
    std::snprintf(text, sizeof text, "%.1fk", hz / 1000.0);
  else
    std::snprintf(text, sizeof text, "%.0fk", hz / 1000.0);
  std::string label = text;
  if (label.size() > 3 && label.ends_with(".0k")) label.replace(label.size() - 3, 3, "k");
  return label;
}

NodeChipsControl::NodeChipsControl(const IRECT& bounds, int paramBase, int* selectedNode, const IText& chipText,
                                   const IColor& accent, const IColor& offOutline, const IColor& selectedRing,
                                   const IColor& onText, const IColor& offText)
    : NodeControl(bounds, paramBase, selectedNode),
      mChipText(chipText),
      mAccentColor(accent),
      mOffOutlineColor(offOutline),
      mSelectedRingColor(selectedRing),
      mOnTextColor(onText),
      mOffTextColor(offText) {
  // Only the drawing rectangle grows. ChipRect and ChipAt work from mTargetRECT, so the chips and
  // the mouse area stay on the row as given.
  mRECT = bounds.GetPadded(kDrawMargin);
}

IRECT NodeChipsControl::ChipRect(int chip) const {
  // Chip k starts 50 px after chip k-1. Chip 2, for example, covers L+100 to L+144, and a point at
  // L+146 falls in the gap and hits no chip.
  const float left = mTargetRECT.L + kChipPitch * static_cast<float>(chip);
  return {left, mTargetRECT.T, left + kChipWidth, mTargetRECT.B};
}

int NodeChipsControl::ChipAt(float x, float y) const {
  for (int k = 0; k < kNodeCount; ++k)
    if (ChipRect(k).Contains(x, y)) return k;
  return -1;
}

NodeChipsControl::ShownNodes NodeChipsControl::CurrentNodes() const {
  ShownNodes nodes;
  for (int k = 0; k < kNodeCount; ++k) {
    nodes.freqHz[static_cast<std::size_t>(k)] = GetNodeParamValue(k, kNodeFreq);
    nodes.on[static_cast<std::size_t>(k)] = IsNodeOn(k);
  }
  nodes.selected = GetSelectedNode();
  return nodes;
}

// The comparison covers every chip's frequency, every chip's on state and the selection, so a
// change in any node redraws the whole row.
bool NodeChipsControl::IsDirty() { return NodeControl::IsDirty() || CurrentNodes() != mDrawnNodes; }

void NodeChipsControl::Draw(IGraphics& g) {
  // The snapshot is taken before drawing, so the next IsDirty compares against exactly what this
  // picture shows.
  mDrawnNodes = CurrentNodes();
  const float r = 0.5f * mTargetRECT.H();
  const IColor onFill = mAccentColor.WithAlpha(kOnFillAlpha);
  for (int k = 0; k < kNodeCount; ++k) {
    const IRECT chip = ChipRect(k);
    const auto n = static_cast<std::size_t>(k);
    const bool on = mDrawnNodes.on[n];
    if (on) g.FillRoundRect(onFill, chip, r);
    g.DrawRoundRect(on ? mAccentColor : mOffOutlineColor, chip, r, nullptr, 1.0f);
    if (k == mDrawnNodes.selected)
      g.DrawRoundRect(mSelectedRingColor, chip.GetPadded(kSelectedRingGrowth), r + kSelectedRingGrowth, nullptr, 1.0f);
    const std::string label = ChipLabel(mDrawnNodes.freqHz[n]);
    g.DrawText(mChipText.WithFGColor(on ? mOnTextColor : mOffTextColor), label.c_str(), chip);
  }
}

void NodeChipsControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  (void)mod;
  const int chip = ChipAt(x, y);
  if (chip < 0) return;
  // The selection is checked before SelectNode runs. A press on an unselected chip therefore only
  // selects it, and a press on the selected chip only toggles its node.
  if (chip == GetSelectedNode()) ToggleNodeParam(NodeParam(chip, kNodeOn));
  SelectNode(chip);
}

}  // namespace smoother_panel
