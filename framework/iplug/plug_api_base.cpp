/*
 * Implements parameter routing and the idle timer. A host change under the lock reaches the editor
 * at once. An audio-thread change only raises a per-parameter flag; the next timer tick clears it
 * and forwards the value to the editor, so the audio side never calls editor code. The timer
 * attaches to the process-wide default source when the instance is built and detaches when it is
 * destroyed.
 */
#include "framework/iplug/plug_api_base.h"

#include <algorithm>

namespace iplug {
namespace {

// Atomic, so the binding can set it while constructors on other threads read it.
std::atomic<ITimerSource*> gDefaultTimerSource{nullptr};

}  // namespace

IPlugAPIBase::IPlugAPIBase(const Config& config)
    : IPluginBase(config),
      mChangedByProcessing(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(std::max(NParams(), 1)))) {
  if (ITimerSource* source = GetDefaultTimerSource()) AttachIdleTimer(source);
}

IPlugAPIBase::~IPlugAPIBase() { DetachIdleTimer(); }

bool IPlugAPIBase::EditorResize(int viewWidth, int viewHeight) {
  SetEditorSize(viewWidth, viewHeight);
  return true;
}

void IPlugAPIBase::SendParameterValueFromUI(int paramIdx, double normalizedValue) {
  IParam* param = GetParam(paramIdx);
  if (param == nullptr) return;
  param->SetNormalized(normalizedValue);
  // The host gets the constrained value read back: 0.53 on an 11-value enum reports 0.5.
  InformHostOfParamChange(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, kUI);
  OnParamChangeUI(paramIdx, kUI);
}

bool IPlugAPIBase::EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize) {
  if (needsPlatformResize) return EditorResize(viewWidth, viewHeight);
  SetEditorSize(viewWidth, viewHeight);
  return true;
}

void IPlugAPIBase::SetParameterFromHost(int paramIdx, double normalizedValue) {
  IParam* param = GetParam(paramIdx);
  if (param == nullptr) return;
  const double before = param->Value();
  param->SetNormalized(normalizedValue);
  // Compared after constraining, so a host value that snaps to the current step sends no
  // notifications.
  if (param->Value() == before) return;
  OnParamChange(paramIdx, kHost);
  SetControlsFromDelegate(paramIdx, param->GetNormalized());
  OnParamChangeUI(paramIdx, kHost);
}

void IPlugAPIBase::SetParameterFromHostProcessing(int paramIdx, double normalizedValue, int sampleOffset) {
  IParam* param = GetParam(paramIdx);
  if (param == nullptr) return;
  const double before = param->Value();
  param->SetNormalized(normalizedValue);
  if (param->Value() == before) return;
  OnParamChange(paramIdx, kHost, sampleOffset);
  // The release store pairs with the tick's exchange, so the tick sees the value stored just
  // before.
  mChangedByProcessing[static_cast<std::size_t>(paramIdx)].store(true, std::memory_order_release);
}

void IPlugAPIBase::DeliverProcessingChanges() {
  for (int i = 0; i < NParams(); ++i) {
    // Reading and clearing in one exchange means a flag set during this loop is delivered now or
    // at the next tick, never lost.
    if (!mChangedByProcessing[static_cast<std::size_t>(i)].exchange(false, std::memory_order_acq_rel)) continue;
    SetControlsFromDelegate(i, GetParam(i)->GetNormalized());
    OnParamChangeUI(i, kHost);
  }
}

bool IPlugAPIBase::AttachIdleTimer(ITimerSource* source) {
  // Attaching the same source again does nothing. Otherwise the old source is left first, so an
  // instance is never on two sources.
  if (source != nullptr && source == mTimerSource) return true;
  if (mTimerSource != nullptr) {
    mTimerSource->RemoveTimer(this);
    mTimerSource = nullptr;
  }
  if (source == nullptr) return true;
  // On refusal, mTimerSource stays null.
  if (!source->AddTimer(this, kIdleTimerIntervalMs)) return false;
  mTimerSource = source;
  return true;
}

void IPlugAPIBase::OnTimerTick() {
  // TickScope clears the flag on every exit from this method.
  if (mInTick) return;
  struct TickScope {
    bool& flag;
    explicit TickScope(bool& f) : flag(f) { flag = true; }
    ~TickScope() { flag = false; }
  } scope(mInTick);
  DeliverProcessingChanges();
  OnIdle();
}

void IPlugAPIBase::SetDefaultTimerSource(ITimerSource* source) { gDefaultTimerSource.store(source); }

ITimerSource* IPlugAPIBase::GetDefaultTimerSource() { return gDefaultTimerSource.load(); }

}  // namespace iplug
