// The idle handler of Ulvaren and the host and editor calls around it (main thread).
#include <algorithm>
#include <cmath>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/stock_controls.h"
#include "src/editor/controls/typed_value.h"
#include "src/plugin/control_tags.h"
#include "src/plugin/limiter_meter_feed.h"
#include "src/plugin/product.h"
#include "src/plugin/settings_builders.h"
#include "src/plugin/threshold_ceiling_link.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;
using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::ITextControl;

namespace {

// The header shows this while the host names no track.
constexpr char kUntitledTrack[] = "ULVAREN";
// The status line: amber while the plug-in delays the audio, a faint white while it does not.
constexpr IColor kStatusLatencyColor{255, 255, 157, 46};
constexpr IColor kStatusNoLatencyColor{77, 250, 250, 250};

ITextControl* TextControl(IGraphics* ui, int tag) {
  return ui != nullptr ? dynamic_cast<ITextControl*>(ui->GetControlWithTag(tag)) : nullptr;
}

}  // namespace

void Ulvaren::OnIdle() {
  IGraphics* ui = Editor();
  if (ui != nullptr) mScreenScale = ui->GetPlatformWindowScale();
  UpdateTrack();

  // A changed accent colour lays the open editor out anew; closed, its next opening uses it.
  if (mAccentColorChanged.exchange(false, std::memory_order_relaxed) && ui != nullptr) {
    ui->RemoveAllControls();
    if (mLayoutFunc) mLayoutFunc(ui);
    SendCurrentParamValuesFromDelegate();
    ui->SetAllControlsDirty();
    ForgetShownTexts();
  }
  if (ITextControl* title = TextControl(ui, kCtrlTagTitle); title != nullptr && mTitleShown != mTrackTitle.Get()) {
    title->SetStr(mTrackTitle.GetLength() > 0 ? mTrackTitle.Get() : kUntitledTrack);
    mTitleShown = mTrackTitle.Get();
  }

  if (mPendingPresetName) {
    // Taken out first, so the save runs once whatever happens while its question is open.
    const std::string name = std::move(*mPendingPresetName);
    mPendingPresetName.reset();
    SavePreset(name, true);
    // The question's modal loop runs the host's events, which may have closed the editor.
    ui = Editor();
  }

  // A restore, load or save may have named another preset (a host's restore tells the preset bar
  // nothing else); a newly set modified mark changes its name too.
  const bool snapshotTaken = mPresetState.IsSnapshotPending();
  if ((mPresetState.Tick(GetParamValues(), !GetCurrentPresetName().empty()) || snapshotTaken) && ui != nullptr) {
    ui->SetAllControlsDirty();
  }

  // The host's bypass needs nothing here: the framework's pass-through path asks the audio thread
  // for a reset itself (OnBypassedBlock).
  ReportLatency();

  if (ui != nullptr) {
    const int latency = GetLatency();
    const std::string status = StatusText(latency);
    if (ITextControl* line = TextControl(ui, kCtrlTagStatus); line != nullptr && status != mStatusText) {
      line->SetText(line->GetText().WithFGColor(latency > 0 ? kStatusLatencyColor : kStatusNoLatencyColor));
      line->SetStr(status.c_str());
      mStatusText = status;
    }
    FeedLimiterMeters(*ui, mChain.Meters());
  }
}

ChannelTrack Ulvaren::ChannelContextTrack() const { return {GetChannelName(), GetChannelIndex(), GetChannelColor()}; }

void Ulvaren::UpdateTrack() {
  const ChannelTrack channel = ChannelContextTrack();
  if (mAccentColorIndex.load(std::memory_order_relaxed) == kAccentFollowsTrack) {
    const std::int32_t rgb = TrackColor(mReaperHost, channel);
    if (rgb != mTrackColor) {
      mTrackColor = rgb;
      mAccentColorChanged.store(true, std::memory_order_relaxed);
    }
  }
  const std::string title = TrackTitle(mReaperHost, channel);
  if (title != mTrackTitle.Get()) mTrackTitle.Set(title.c_str());
}

void Ulvaren::ReportLatency() {
  const int latency = LatencyFor(ReadParameterValues(*this), mLimiterLatency.load(std::memory_order_relaxed));
  // When the two differ the flag stays for the next tick, which reports the same latency again.
  if (latency != GetLatency() || mLatencyChanged.exchange(false, std::memory_order_relaxed)) {
    IPlugProcessor::SetLatency(latency);
    SetLatency(latency);
  }
}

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
