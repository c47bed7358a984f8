#include "src/editor/panels/limiter/link_lock_control.h"

#include "framework/igraphics/igraphics.h"

namespace halvorsk::controls::limiter_panel {
namespace {

using iplug::igraphics::IRECT;

constexpr int kLinkMarkAlpha = 153;  // 0.6 x 255
constexpr float kStrokeThickness = 1.6f;
constexpr float kOutlineThickness = 1.2f;
constexpr float kLinkMarkThickness = 1.0f;
constexpr float kBodyCornerRadius = 1.5f;
constexpr float kShackleRadius = 4.0f;
// The open shackle swings up and to the right of the closed one, hanging on its right leg.
constexpr float kOpenShiftX = 4.0f;
constexpr float kOpenShiftY = -3.0f;
// The link marks run from the bounds' edges to 9 pixels either side of the centre, 3.5 below it.
constexpr float kLinkMarkGap = 9.0f;
constexpr float kLinkMarkDrop = 3.5f;

}  // namespace

LinkLockControl::LinkLockControl(const IRECT& bounds, int paramIdx, const iplug::igraphics::IColor& accent)
    : IControl(bounds, paramIdx), mLinkedColor(accent.WithAlpha(255)), mLinkMarkColor(accent.WithAlpha(kLinkMarkAlpha)) {}

bool LinkLockControl::IsLinked() const { return GetValue() > 0.5; }

void LinkLockControl::Draw(iplug::igraphics::IGraphics& g) {
  const bool linked = IsLinked();
  const auto& color = linked ? mLinkedColor : (mMouseIsOver ? mMouseOverColor : mColor);
  const float cx = mRECT.MW();
  const float cy = mRECT.MH();

  // The body: 12 x 9 pixels from just above the centre down.
  const IRECT body{cx - 6.0f, cy - 1.0f, cx + 6.0f, cy + 8.0f};
  if (linked)
    g.FillRoundRect(color, body, kBodyCornerRadius, &mBlend);
  else
    g.DrawRoundRect(color, body, kBodyCornerRadius, &mBlend, kOutlineThickness);

  // The shackle: the upper half of a circle above the body, with legs down to the body's top.
  const float sx = linked ? cx : cx + kOpenShiftX;
  const float sy = linked ? cy - 4.0f : cy - 4.0f + kOpenShiftY;
  const float legBottom = cy - 1.0f;
  g.DrawArc(color, sx, sy, kShackleRadius, -90.0f, 90.0f, &mBlend, kStrokeThickness);
  g.DrawLine(color, sx + kShackleRadius, sy, sx + kShackleRadius, legBottom, &mBlend, kStrokeThickness);
  if (!linked) return;
  g.DrawLine(color, sx - kShackleRadius, sy, sx - kShackleRadius, legBottom, &mBlend, kStrokeThickness);

  const float y = cy + kLinkMarkDrop;
  g.DrawLine(mLinkMarkColor, mRECT.L, y, cx - kLinkMarkGap, y, &mBlend, kLinkMarkThickness);
  g.DrawLine(mLinkMarkColor, cx + kLinkMarkGap, y, mRECT.R, y, &mBlend, kLinkMarkThickness);
}

void LinkLockControl::OnMouseDown(float /*x*/, float /*y*/, const iplug::igraphics::IMouseMod& /*mod*/) {
  SetValue(IsLinked() ? 0.0 : 1.0);
  SetDirty(true);
}

void LinkLockControl::OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) {
  IControl::OnMouseOver(x, y, mod);
  SetDirty(false);
}

void LinkLockControl::OnMouseOut() {
  IControl::OnMouseOut();
  SetDirty(false);
}

}  // namespace halvorsk::controls::limiter_panel
