// The Smoother display's node handles and the popup of one node with its Q and DEPTH sliders.

#include <cstdio>
#include <string>

#include "framework/igraphics/igraphics.h"
#include "framework/iplug/param.h"
#include "src/editor/panels/smoother/smoother_display_control.h"

namespace smoother_panel {
namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

constexpr float kHandleRadius = 6.0f;
constexpr float kOffRingThickness = 1.5f;
// The selected ring sits 4 px outside the 6 px handle.
constexpr float kSelectedRingRadius = 10.0f;
constexpr float kSelectedRingThickness = 1.2f;

// The popup, in design pixels: beside its node, and kept this far inside the plot.
constexpr float kPopupWidth = 176.0f;
constexpr float kPopupHeight = 72.0f;
constexpr float kPopupGap = 16.0f;
constexpr float kPopupMargin = 4.0f;
constexpr float kPopupCornerRadius = 6.0f;
// The popup's top is set to the node's y minus this, so the Q slider lines up with its node unless
// clamping moves it.
constexpr float kPopupQRow = 36.0f;  // row centres below the top; the node sits level with the Q row
constexpr float kPopupDepthRow = 58.0f;
// The track is 176 - 58 - 52 = 66 px wide.
constexpr float kSliderLeftInset = 58.0f;  // room for the label
constexpr float kSliderRightInset = 52.0f;  // room for the value
constexpr float kSliderHalfHeight = 2.0f;
constexpr float kSliderCornerRadius = 2.0f;
constexpr float kPopupTextSize = 10.5f;

}  // namespace

// NodeX and NodeY map the node's Freq and Threshold values through the axes. Hit testing, handle
// drawing and popup placement all use them, so handles follow parameter changes without any state
// of their own.
float SmootherDisplayControl::NodeX(int node) const { return mAxes.FreqToX(GetNodeParamValue(node, kNodeFreq)); }

float SmootherDisplayControl::NodeY(int node) const { return mAxes.DbToY(GetNodeParamValue(node, kNodeThreshold)); }

void SmootherDisplayControl::DrawNodes(IGraphics& g) {
  const int selected = GetSelectedNode();
  // In index order, so node 6 lies on top where handles overlap.
  for (int n = 0; n < kNodeCount; ++n) {
    const float x = NodeX(n), y = NodeY(n);
    const bool on = IsNodeOn(n);
    if (on) {
      g.FillCircle(mAccentColor, x, y, kHandleRadius);
    } else {
      g.FillCircle(mBackColor, x, y, kHandleRadius);
      g.DrawCircle(mNodeRingColor, x, y, kHandleRadius, nullptr, kOffRingThickness);
    }
    if (n == selected) g.DrawCircle(mSelectedRingColor, x, y, kSelectedRingRadius, nullptr, kSelectedRingThickness);
    // Handles are numbered 1 to 6 from their 0-based index.
    const std::string number = std::to_string(n + 1);
    // The number is centred in the handle's bounding box. An on node uses the window colour over
    // its accent fill.
    g.DrawText(mNodeText.WithFGColor(on ? mNodeLabelOnColor : mNodeLabelOffColor), number.c_str(),
               {x - kHandleRadius, y - kHandleRadius, x + kHandleRadius, y + kHandleRadius});
  }
}

// Needs mPopupNode >= 0. With R = 600 and a node at x = 500, left = 516 would end at 692, past
// 596, so the popup flips to 500 - 16 - 176 = 308.
IRECT SmootherDisplayControl::GetNodePopupRect() const {
  const float nx = NodeX(mPopupNode), ny = NodeY(mPopupNode);
  float left = nx + kPopupGap;
  if (left + kPopupWidth > mRECT.R - kPopupMargin) left = nx - kPopupGap - kPopupWidth;
  float top = ny - kPopupQRow;
  // The top is clamped to lie between T + 4 and B - 76, and the bottom test runs first.
  if (top > mRECT.B - kPopupHeight - kPopupMargin) {
    top = mRECT.B - kPopupHeight - kPopupMargin;
  } else if (top < mRECT.T + kPopupMargin) {
    top = mRECT.T + kPopupMargin;
  }
  return {left, top, left + kPopupWidth, top + kPopupHeight};
}

IRECT SmootherDisplayControl::GetPopupSliderRect(int kind) const {
  const IRECT r = GetNodePopupRect();
  // Each track is 4 px tall and centred on its row. The mouse code pads it by a few pixels for
  // presses.
  const float row = r.T + (kind == kDragPopupQ ? kPopupQRow : kPopupDepthRow);
  return {r.L + kSliderLeftInset, row - kSliderHalfHeight, r.R - kSliderRightInset, row + kSliderHalfHeight};
}

void SmootherDisplayControl::DrawNodePopup(IGraphics& g) {
  const IRECT r = GetNodePopupRect();
  g.FillRoundRect(mPopupBackColor, r, kPopupCornerRadius);
  g.DrawRoundRect(mPopupFrameColor, r, kPopupCornerRadius, nullptr, 1.0f);

  const IText title = mGridText.WithSize(kPopupTextSize).WithFGColor(mPopupTitleColor);
  const IText label = mGridText.WithSize(kPopupTextSize).WithFGColor(mSelectedRingColor);
  const IText value = label.WithAlign(iplug::igraphics::EAlign::Far);
  const std::string heading = "NODE " + std::to_string(mPopupNode + 1);
  g.DrawText(title, heading.c_str(), {r.L + 10.0f, r.T + 7.0f, r.R - 10.0f, r.T + 20.0f});

  struct Row {
    int kind;
    float offset;
    const char* label;
    const char* format;
    int param;
  };
  const Row rows[] = {{kDragPopupQ, kPopupQRow, "Q", "%.2f", NodeParam(mPopupNode, kNodeQ)},
                      {kDragPopupDepth, kPopupDepthRow, "DEPTH", "%.0f %%", NodeDepthParam(mPopupNode)}};
  for (const Row& row : rows) {
    const float y = r.T + row.offset;
    // The label box stays inside the 58 px left inset.
    g.DrawText(label, row.label, {r.L + 10.0f, y - 7.0f, r.L + 56.0f, y + 7.0f});
    const IRECT track = GetPopupSliderRect(row.kind);
    g.FillRoundRect(mPopupTrackColor, track, kSliderCornerRadius);
    const double plain = ParamValue(row.param);
    // The fill covers the normalised share of the track, so 0.5 on the 66 px track fills 33 px.
    const auto filled = static_cast<float>(ToNormalized(row.param, plain));
    g.FillRoundRect(mAccentColor, {track.L, track.T, track.L + filled * track.W(), track.B}, kSliderCornerRadius);
    char text[32];
    // The DEPTH format prints, for example, "50 %". snprintf cuts the text to fit the 32-byte
    // buffer.
    std::snprintf(text, sizeof text, row.format, plain);
    // The value box is right-aligned within the 52 px right inset.
    g.DrawText(value, text, {r.R - 48.0f, y - 7.0f, r.R - 10.0f, y + 7.0f});
  }
}

}  // namespace smoother_panel
