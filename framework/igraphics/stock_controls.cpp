/*
 * Implements the stock controls: a panel fills its rectangle and may frame it, a text control
 * draws its string over an optional background and may refit itself to it, a caption shows its
 * parameter's display text and edits it through the IGraphics text entry, and an SVG control draws
 * its document, all with the control's own blend.
 */
#include "framework/igraphics/stock_controls.h"

#include <optional>

#include "framework/igraphics/igraphics.h"
#include "framework/iplug/param.h"

namespace iplug::igraphics {

IPanelControl::IPanelControl(const IRECT& bounds, const IColor& color, bool drawFrame)
    : IControl(bounds), mColor(color), mDrawFrame(drawFrame) {}

void IPanelControl::Draw(IGraphics& g) {
  g.FillRect(mColor, mRECT, &mBlend);
  if (mDrawFrame) g.DrawRect(COLOR_BLACK, mRECT, &mBlend);
}

ITextControl::ITextControl(const IRECT& bounds, const char* str, const IText& text, const IColor& bgColor,
                           bool fitBounds)
    : IControl(bounds), mStr(str ? str : ""), mBGColor(bgColor), mFitBounds(fitBounds), mGivenBounds(bounds) {
  mText = text;
  mIgnoreMouse = false;
}

void ITextControl::OnAttached() {
  if (mFitBounds) SetBoundsBasedOnStr();
}

void ITextControl::SetBoundsBasedOnStr() {
  // Before attachment there is nothing to measure with; OnAttached refits then.
  if (!GetUI()) return;
  // Measuring starts from the rectangle given at construction, not mRECT, so repeated refits never
  // shrink from an already fitted box.
  IRECT box = mGivenBounds;
  GetUI()->MeasureText(mText, mStr.c_str(), box);
  SetTargetAndDrawRECTs(box);
}

void ITextControl::SetStr(const char* str) {
  const std::string next = str ? str : "";
  // An unchanged string costs neither a measure nor a redraw.
  if (next == mStr) return;
  mStr = next;
  if (mFitBounds) SetBoundsBasedOnStr();
  SetDirty(false);
}

void ITextControl::Draw(IGraphics& g) {
  if (mBGColor.A > 0) g.FillRect(mBGColor, mRECT, &mBlend);
  if (!mStr.empty()) g.DrawText(mText, mStr.c_str(), mRECT, &mBlend);
}

ICaptionControl::ICaptionControl(const IRECT& bounds, int paramIdx, const IText& text, const IColor& bgColor,
                                 bool showParamLabel)
    : ITextControl(bounds, "", text, bgColor), mShowParamLabel(showParamLabel) {
  mParamIdx = paramIdx;
}

void ICaptionControl::Draw(IGraphics& g) {
  // The text is refreshed from the parameter at every draw, so a value changed elsewhere shows
  // without a SetStr.
  mStr = GetParamDisplayText(mShowParamLabel);
  // While the entry opened over this control is up, only the background is painted, so the
  // caption's text does not show beneath the entry's.
  if (g.GetTextEntryControl() == this) {
    if (mBGColor.A > 0) g.FillRect(mBGColor, mRECT, &mBlend);
    return;
  }
  ITextControl::Draw(g);
}

void ICaptionControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y;
  if (!mod.L || !GetUI() || GetUI()->IsTextEntryOpen()) return;
  GetUI()->CreateTextEntry(*this, mText, mRECT, GetParamDisplayText(false).c_str(), 0);
}

void ICaptionControl::OnTextEntryCompletion(const char* str, int valIdx) {
  (void)valIdx;
  const iplug::IParam* param = GetParam();
  iplug::IEditorDelegate* delegate = GetDelegate();
  if (!param || !delegate || !str) return;
  const std::optional<double> value = param->StringToValue(str);
  if (!value) return;  // not a value of this parameter: nothing changes
  SetValue(param->ToNormalized(*value));
  delegate->BeginInformHostOfParamChangeFromUI(mParamIdx);
  SetDirty(true, 0);
  delegate->EndInformHostOfParamChangeFromUI(mParamIdx);
}

ISVGControl::ISVGControl(const IRECT& bounds, const ISVG& svg) : IControl(bounds), mSVG(svg) {}

void ISVGControl::Draw(IGraphics& g) { g.DrawSVG(mSVG, mRECT, &mBlend); }

}  // namespace iplug::igraphics
