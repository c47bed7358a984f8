/*
 * Draws the Width Mode switch as three rounded segments stacked in the control's rectangle, and
 * turns a press into the parameter value of the segment hit. Draw and OnMouseDown both take their
 * geometry from GetSegmentRECT, so what is drawn and what is hit always agree.
 */
#include "src/editor/panels/width/width_mode_switch.h"

#include "framework/igraphics/igraphics.h"

namespace width_panel {

using namespace iplug::igraphics;

namespace {

// The gap between segments is 6 pixels of every 90 of the switch's height.
constexpr float kGapPerHeight = 6.f / 90.f;
// The selected segment's fill alpha over the accent.
constexpr int kSelectedFillAlpha = 56;

}  // namespace

ModeSwitchControl::ModeSwitchControl(const IRECT& bounds, int paramIdx, const IText& segmentStyle, const IColor& accent)
    : IControl(bounds, paramIdx), mSegmentText(segmentStyle), mSelectedOutlineColor(accent.WithAlpha(255)),
      mSelectedFillColor(accent.WithAlpha(kSelectedFillAlpha)) {}

IRECT ModeSwitchControl::GetSegmentRECT(int i) const {
  const float gap = mRECT.H() * kGapPerHeight;
  // Two gaps separate three segments. For example, a height of 90 gives a gap of 6 and segments
  // (90 - 12) / 3 = 26 high, with tops at 0, 32 and 64 below mRECT.T.
  const float h = (mRECT.H() - 2.f * gap) / kNumSegments;
  const float top = mRECT.T + float(i) * (h + gap);
  return {mRECT.L, top, mRECT.R, top + h};
}

void ModeSwitchControl::Draw(IGraphics& g) {
  const int selected = GetSelectedSegment();
  for (int i = 0; i < kNumSegments; ++i) {
    const IRECT segment = GetSegmentRECT(i);
    const float radius = 0.5f * segment.H();
    const bool isSelected = i == selected;
    if (isSelected) g.FillRoundRect(mSelectedFillColor, segment, radius);
    g.DrawRoundRect(isSelected ? mSelectedOutlineColor : mOutlineColor, segment, radius, nullptr, 1.f);
    g.DrawText(isSelected ? mSegmentText : mSegmentText.WithFGColor(mDimTextColor), mLabels[i], segment);
  }
}

void ModeSwitchControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  (void)mod;
  for (int i = 0; i < kNumSegments; ++i) {
    if (!GetSegmentRECT(i).Contains(x, y)) continue;
    // Segments 0, 1 and 2 send 0, 0.5 and 1, which GetSelectedSegment rounds back to the same
    // index.
    SetValue(0.5 * i);
    SetDirty(true);
    return;
  }
}

}  // namespace width_panel
