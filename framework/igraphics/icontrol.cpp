/*
 * Implements the base control's value handling and its links to the owning IGraphics. Values are
 * clamped to 0..1 per index; out-of-range indices are ignored on write and read as 0. A user-set
 * value goes through SetDirty to SendValue, which tells the delegate and updates the other
 * controls bound to the same parameter. Values from the delegate only mark the control dirty.
 * Moving the draw rectangle marks the old area dirty first.
 */
#include "framework/igraphics/icontrol.h"

#include <algorithm>

#include "framework/igraphics/igraphics.h"
#include "framework/iplug/param.h"

namespace iplug::igraphics {

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction action)
    : mRECT(bounds), mTargetRECT(bounds), mParamIdx(paramIdx), mActionFunc(std::move(action)) {}

void IControl::OnMouseOver(float x, float y, const IMouseMod& mod) {
  (void)x; (void)y; (void)mod;
  if (!mMouseIsOver) {
    mMouseIsOver = true;
    SetDirty(false);
  }
}

void IControl::OnMouseOut() {
  if (mMouseIsOver) {
    mMouseIsOver = false;
    SetDirty(false);
  }
}

void IControl::SetValue(double value, int valIdx) {
  if (valIdx < 0 || valIdx >= NVals()) return;
  mValues[valIdx] = std::clamp(value, 0.0, 1.0);
}

double IControl::GetValue(int valIdx) const {
  return valIdx >= 0 && valIdx < NVals() ? mValues[valIdx] : 0.0;
}

void IControl::SetValueFromDelegate(double value, int valIdx) {
  if (valIdx < 0 || valIdx >= NVals()) return;
  // The comparison is made after clamping. Setting 1.4 on a value already at 1.0 leaves it
  // unchanged, and the control is not dirtied.
  const double before = mValues[valIdx];
  SetValue(value, valIdx);
  if (mValues[valIdx] != before) SetDirty(false);
}

void IControl::SetValueFromUserInput(double value, int valIdx) {
  if (valIdx < 0 || valIdx >= NVals()) return;
  SetValue(value, valIdx);
  SetDirty(true, valIdx);
}

void IControl::SendValue(int valIdx) {
  // Only value 0 reaches the host, and only for a control that is bound to a parameter and
  // attached. Other indices are dropped.
  if (mParamIdx == kNoParameter || valIdx != 0 || !mGraphics) return;
  const double value = GetValue(0);
  if (iplug::IEditorDelegate* delegate = GetDelegate()) delegate->SendParameterValueFromUI(mParamIdx, value);
  // Peers take the value through SetValueFromDelegate, whose base version only dirties and never
  // sends. The update therefore does not bounce back or recurse.
  mGraphics->ForControlWithParam(mParamIdx, [this, value](IControl* peer) {
    if (peer != this) peer->SetValueFromDelegate(value, 0);
  });
}

void IControl::SetDirty(bool triggerAction, int valIdx) {
  mDirty = true;
  if (!triggerAction) return;
  if (valIdx == kNoValIdx) {
    for (int i = 0; i < NVals(); ++i) SendValue(i);
  } else {
    SendValue(valIdx);
  }
  // The action runs only after the values have been sent to the delegate and the peers.
  if (mActionFunc) mActionFunc(this);
}

void IControl::Hide(bool hide) {
  if (mHide == hide) return;
  mHide = hide;
  // The area is redrawn whether the control now shows or leaves it.
  SetDirty(false);
}

void IControl::SetRECT(const IRECT& bounds) {
  // The old area is marked before mRECT changes, so the pixels the control leaves are redrawn too.
  if (mGraphics) mGraphics->MarkDirtyRect(mRECT);
  mRECT = bounds;
  SetDirty(false);
  OnResize();
}

void IControl::SetTargetRECT(const IRECT& bounds) {
  mTargetRECT = bounds;
  OnResize();
}

void IControl::SetTargetAndDrawRECTs(const IRECT& bounds) {
  if (mGraphics) mGraphics->MarkDirtyRect(mRECT);
  mRECT = bounds;
  mTargetRECT = bounds;
  mMouseIsOver = false;
  SetDirty(false);
  OnResize();
}

iplug::IEditorDelegate* IControl::GetDelegate() const { return mGraphics ? mGraphics->GetDelegate() : nullptr; }

const iplug::IParam* IControl::GetParam() const {
  const iplug::IEditorDelegate* delegate = GetDelegate();
  return delegate ? delegate->GetParam(mParamIdx) : nullptr;
}

std::string IControl::GetParamDisplayText(bool withLabel) const {
  const iplug::IParam* param = GetParam();
  if (!param) return {};
  WDL_String display;
  param->GetDisplay(GetValue(0), true, display);
  std::string text = display.Get();
  if (withLabel && *param->GetLabel()) text += std::string(" ") + param->GetLabel();
  return text;
}

double IControl::GetParamDefaultNormalized() const {
  const iplug::IParam* param = GetParam();
  return param ? param->GetDefault(true) : GetValue(0);
}

void IControl::SetValueToDefault(int valIdx) {
  // With kNoValIdx the default is written into value 0, yet SetDirty then sends every value.
  SetValue(GetParamDefaultNormalized(), valIdx == kNoValIdx ? 0 : valIdx);
  SetDirty(true, valIdx);
}

}  // namespace iplug::igraphics
