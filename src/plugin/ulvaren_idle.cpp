// The idle handler of Ulvaren and the host and editor calls around it (main thread).
#include <algorithm>
#include <cmath>

#include "src/plugin/product.h"
#include "src/plugin/settings_builders.h"
#include "src/plugin/threshold_ceiling_link.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;

void Ulvaren::OnIdle() {
  // The editor's screen scale is read here once the graphics layer exists.
  UpdateTrack();

  // A changed accent colour lays the open editor out again; closed, the next opening uses it.
  mAccentColorChanged.exchange(false, std::memory_order_relaxed);

  // A preset whose save had to wait is saved here, with the preset store.

  if (mPresetState.Tick(GetParamValues(), !GetCurrentPresetName().empty())) {
    // The open editor redraws the preset bar's mark here.
  }

  // The host's bypass needs nothing here: the framework's pass-through path asks the audio thread
  // for a reset itself (OnBypassedBlock).
  ReportLatency();

  // The status line and the two meters of the open editor are fed here.
}

void Ulvaren::UpdateTrack() {
  const ChannelTrack channel{GetChannelName(), GetChannelIndex(), GetChannelColor()};
  if (mAccentColorIndex.load(std::memory_order_relaxed) == kAccentFollowsTrack) {
    const std::int32_t rgb = TrackColor(mReaperHost, channel);
    if (rgb != mTrackColor) {
      mTrackColor = rgb;
      mAccentColorChanged.store(true, std::memory_order_relaxed);
    }
  }
  const std::string title = TrackTitle(mReaperHost, channel);
  if (title != mTrackTitle.Get()) {
    // The editor's header shows it (or "ULVAREN" for an empty title) once the editor exists.
    mTrackTitle.Set(title.c_str());
  }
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
  mEditorOpen.store(true, std::memory_order_relaxed);
  IPlugVST3::OnUIOpen();
}

void Ulvaren::OnUIClose() {
  // From the next block on the audio thread feeds neither the meters nor the analyser.
  mEditorOpen.store(false, std::memory_order_relaxed);
  IPlugVST3::OnUIClose();
}

void Ulvaren::OnParamChangeUI(int paramIdx, iplug::EParamSource source) {
  // The editor's section shades follow their switches here once the editor exists.
  if (mLinkBusy) return;
  const bool linkedEdit = source == iplug::kUI && (paramIdx == kLimiterThreshold || paramIdx == kLimiterCeiling) &&
                          IsOn(GetParam(kLimiterLink)->Value());
  if (linkedEdit) {
    ApplyThresholdCeilingLink(paramIdx);
    return;
  }
  mLinkLastThreshold = GetParam(kLimiterThreshold)->Value();
  mLinkLastCeiling = GetParam(kLimiterCeiling)->Value();
}

void Ulvaren::SetParameterFromEditor(int paramIdx, double plainValue) {
  const iplug::IParam* param = GetParam(paramIdx);
  if (param == nullptr) return;
  SendParameterValueFromUI(paramIdx, std::clamp(param->ToNormalized(plainValue), 0.0, 1.0));
  // Every control bound to the parameter is synchronised here once the editor exists.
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
    EndInformHostOfParamChange(move.otherIndex);
    if (edit.editedValue != move.editedNewValue) SetParameterFromEditor(paramIdx, move.editedNewValue);
    mLinkBusy = false;
  }
  mLinkLastThreshold = move.newThreshold;
  mLinkLastCeiling = move.newCeiling;
}
