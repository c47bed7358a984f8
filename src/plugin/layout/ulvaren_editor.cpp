// The open editor's life and its edits [host-call lock]: opening and closing, the parameters'
// changes as the editor follows them, and the edits the editor's controls and the link make.
#include <algorithm>

#include "framework/igraphics/igraphics.h"
#include "src/editor/controls/typed_value.h"
#include "src/plugin/layout/limiter_meter_feed.h"
#include "src/plugin/params/threshold_ceiling_link.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;
using iplug::igraphics::IGraphics;

void Ulvaren::OnUIOpen() {
  DropLimiterMeterMaxima(mChain.Meters());
  mEditorOpen.store(true, std::memory_order_relaxed);
  ForgetShownTexts();
  IPlugVST3::OnUIOpen();
}

void Ulvaren::ForgetShownTexts() {
  // A new layout: its title and status controls are filled at the next tick.
  mTitleShown.reset();
  mStatusText.clear();
}

void Ulvaren::OnUIClose() {
  // From the next block on the audio thread feeds neither the meters nor the analyser.
  mEditorOpen.store(false, std::memory_order_relaxed);
  IPlugVST3::OnUIClose();
}

void Ulvaren::OnParamChangeUI(int paramIdx, iplug::EParamSource source) {
  // While the link moves a parameter itself (or a preset load sets both), the link stays still;
  // the editor still follows every change.
  if (!mLinkBusy && (paramIdx == kLimiterThreshold || paramIdx == kLimiterCeiling)) {
    if (source == iplug::kUI && IsOn(GetParam(kLimiterLink)->Value())) {
      ApplyThresholdCeilingLink(paramIdx);
    } else {
      mLinkLastThreshold = GetParam(kLimiterThreshold)->Value();
      mLinkLastCeiling = GetParam(kLimiterCeiling)->Value();
    }
  }
  UpdateSectionsForParam(paramIdx);
}

void Ulvaren::SyncControls(int paramIdx) {
  using halvorsk::controls::typed_value::SyncControlValue;
  IGraphics* ui = Editor();
  if (ui != nullptr) ui->ForControlWithParam(paramIdx, SyncControlValue(GetParam(paramIdx)->GetNormalized()));
}

void Ulvaren::SetParameterFromEditor(int paramIdx, double plainValue) {
  const iplug::IParam* param = GetParam(paramIdx);
  if (param == nullptr) return;
  SendParameterValueFromUI(paramIdx, std::clamp(param->ToNormalized(plainValue), 0.0, 1.0));
  SyncControls(paramIdx);
}

void Ulvaren::ApplyThresholdCeilingLink(int paramIdx) {
  if (paramIdx != kLimiterThreshold && paramIdx != kLimiterCeiling) return;
  LinkEdit edit;
  edit.editedIndex = paramIdx;
  edit.editedValue = GetParam(paramIdx)->Value();
  edit.otherValue = GetParam(paramIdx == kLimiterThreshold ? kLimiterCeiling : kLimiterThreshold)->Value();
  edit.lastThreshold = mLinkLastThreshold;
  edit.lastCeiling = mLinkLastCeiling;
  const LinkMove move = ComputeThresholdCeilingLink(edit);
  if (!move.resyncOnly) {
    // The changes made here reach OnParamChangeUI while the link is busy and do not link again.
    mLinkBusy = true;
    BeginInformHostOfParamChange(move.otherIndex);
    SendParameterValueFromUI(move.otherIndex, GetParam(move.otherIndex)->ToNormalized(move.otherNewValue));
    SyncControls(move.otherIndex);
    EndInformHostOfParamChange(move.otherIndex);
    if (edit.editedValue != move.editedNewValue) SetParameterFromEditor(paramIdx, move.editedNewValue);
    mLinkBusy = false;
  }
  mLinkLastThreshold = move.newThreshold;
  mLinkLastCeiling = move.newCeiling;
}
