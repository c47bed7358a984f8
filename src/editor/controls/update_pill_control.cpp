#include "src/editor/controls/update_pill_control.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "framework/igraphics/igraphics.h"

namespace halvorsk::controls {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

namespace {

constexpr char kLabelSuffix[] = " AVAILABLE";
// Room on each side of the text, as a part of the pill's height.
constexpr float kSidePaddingPerHeight = 1.0f / 3.0f;
// The drawn pill leaves this part of its height free at the top and at the bottom.
constexpr float kInsetPerHeight = 0.1f;
// Corner radius as a part of the drawn height.
constexpr float kRadiusPerHeight = 1.0f / 6.0f;

}  // namespace

UpdatePillControl::UpdatePillControl(const IRECT& bounds, const UpdatePillStyle& style,
                                     halvorsk::updates::UpdateCheck* check, ResizeFunction onResize)
    : IControl(bounds), mStyle(style), mCheck(check), mOnResize(std::move(onResize)) {
  mText = mStyle.text;
}

void UpdatePillControl::RefreshFromUpdateCheck() {
  const std::optional<halvorsk::updates::AvailableUpdate> available =
      mCheck != nullptr ? mCheck->Available() : std::nullopt;
  mLabel.clear();
  mUrl.clear();
  IRECT pill;
  if (available && GetUI() != nullptr) {
    mLabel = available->version + kLabelSuffix;
    mUrl = available->url;
    IRECT measured = mRECT;
    GetUI()->MeasureText(GetText(), mLabel.c_str(), measured);
    const float h = mRECT.H();
    const float w = std::min(measured.W() + 2.0f * kSidePaddingPerHeight * h, mRECT.W());
    pill = IRECT(mRECT.R - w, mRECT.T, mRECT.R, mRECT.B);
  }
  if (pill == mPillRect) return;
  mPillRect = pill;
  if (mOnResize) mOnResize(mPillRect);
}

void UpdatePillControl::OnFrame() {
  if (mCheck == nullptr) return;
  const std::int32_t count = mCheck->ChangeCount();
  if (count == mLastChange) return;
  mLastChange = count;
  RefreshFromUpdateCheck();
  SetDirty(false);
}

void UpdatePillControl::Draw(IGraphics& g) {
  if (mPillRect.Empty()) RefreshFromUpdateCheck();
  if (mPillRect.Empty()) return;
  const float inset = kInsetPerHeight * mPillRect.H();
  const IRECT drawn(mPillRect.L, mPillRect.T + inset, mPillRect.R, mPillRect.B - inset);
  g.FillRoundRect(mHover ? mStyle.hoverFill : mStyle.fill, drawn, kRadiusPerHeight * drawn.H(), &mBlend);
  const IText text = GetText().WithFGColor(mStyle.textColor).WithAlign(iplug::igraphics::EAlign::Center);
  g.DrawText(text, mLabel.c_str(), drawn, &mBlend);
}

bool UpdatePillControl::IsHit(float x, float y) const { return mPillRect.Contains(x, y); }

void UpdatePillControl::OnMouseOver(float x, float y, const IMouseMod& mod) {
  const bool hover = mPillRect.Contains(x, y);
  if (hover != mHover) {
    mHover = hover;
    if (IGraphics* ui = GetUI()) ui->SetMouseCursor(hover ? iplug::igraphics::HAND : iplug::igraphics::ARROW);
    SetDirty(false);
  }
  IControl::OnMouseOver(x, y, mod);
}

void UpdatePillControl::OnMouseOut() {
  if (mHover) {
    if (IGraphics* ui = GetUI()) ui->SetMouseCursor(iplug::igraphics::ARROW);
  }
  mHover = false;
  SetDirty(false);
  IControl::OnMouseOut();
}

void UpdatePillControl::OnMouseDown(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {
  // The address was built from the feed's checked page path; the layer opens https only, as the
  // one argument of the desktop's opener, with no shell in between.
  if (!mUrl.empty() && GetUI() != nullptr) GetUI()->OpenURL(mUrl.c_str());
}

void UpdatePillControl::OnResize() {
  mPillRect = IRECT();
  RefreshFromUpdateCheck();
}

void UpdatePillControl::SetText(const IText& text) {
  IControl::SetText(text);
  mPillRect = IRECT();
  RefreshFromUpdateCheck();
}

}  // namespace halvorsk::controls
