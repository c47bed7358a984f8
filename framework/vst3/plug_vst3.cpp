/*
 * Adapts the framework's plug-in to the VST3 single-component effect. The constructor turns the
 * channel I/O configurations into buses and accepted bus layouts; processing applies the last
 * point of each parameter queue, and an extra bypass parameter sits at index NParams(). The idle
 * timer is re-chosen among four sources at initialize and at each view attach and removal. Host
 * calls, idle ticks and editor steps take the host-call lock, while processing setup and reset
 * take the processing lock. Saved state is the serialized plug-in state followed by a 32-bit
 * bypass word.
 */
#include "framework/vst3/plug_vst3.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <strings.h>

#include "framework/iplug/byte_chunk.h"
#include "framework/vst3/editor_plug_view.h"
#include "framework/vst3/guard.h"

namespace iplug {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The arrangement a bus of n channels takes: the mono and stereo layouts, else the first n speakers.
SpeakerArrangement ArrangementFor(int channels) {
  if (channels == 1) return SpeakerArr::kMono;
  if (channels == 2) return SpeakerArr::kStereo;
  // Three channels give (1 << 3) - 1 = 0b111, the first three speakers; at 64 or more every bit is
  // set rather than shifting that far.
  return channels >= 64 ? ~SpeakerArrangement{0} : (SpeakerArrangement{1} << channels) - 1;
}

}  // namespace

IPlugVST3::IPlugVST3(const InstanceInfo& /*info*/, const Config& config)
    : IPlugAPIBase(config), IPlugVST3ProcessorBase(config) {
  const int maxIn = MaxNChannels(kInput);
  const int maxOut = MaxNChannels(kOutput);
  // A bus is added only in a direction that has channels, and each configuration below lists one
  // arrangement per bus that exists, so a configuration carries no input entry when there is no
  // input bus.
  if (maxIn > 0) Buses().AddBus(kInput, "Input", ArrangementFor(maxIn));
  if (maxOut > 0) Buses().AddBus(kOutput, "Output", ArrangementFor(maxOut));
  // One accepted configuration per I/O configuration, in the same order.
  for (int i = 0; i < GetChannelIO().NIOConfigs(); ++i) {
    const IOConfig& io = GetChannelIO().GetIOConfig(i);
    vst3::BusConfiguration accepted;
    if (maxIn > 0) accepted.inputs.push_back(ArrangementFor(io.nIn));
    if (maxOut > 0) accepted.outputs.push_back(ArrangementFor(io.nOut));
    Buses().AddConfiguration(std::move(accepted));
  }
}

IPlugVST3::~IPlugVST3() {
  // Normally stopped already by the last release; the timer sources are members, so no tick may
  // reach the plug-in once they start going away.
  DetachIdleTimer();
}

tresult IPlugVST3::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  // The two extra interfaces are answered here; every other iid goes to the base.
  if (Answer<IMidiMapping>(this, iid, obj) || Answer<ChannelContext::IInfoListener>(this, iid, obj)) return kResultOk;
  return SingleComponentEffect::queryInterface(iid, obj);
}

uint32 IPlugVST3::addRef() { return SingleComponentEffect::addRef(); }

uint32 IPlugVST3::release() { return SingleComponentEffect::release(); }

tresult IPlugVST3::getMidiControllerAssignment(int32, int16, CtrlNumber, ParamID* id) {
  // No controller is mapped, so the id is cleared and the result is false.
  if (id != nullptr) *id = kNoParamId;
  return kResultFalse;
}

tresult IPlugVST3::setChannelContextInfos(IAttributeList* list) {
  return vst3::Guarded([&] {
    // A null list is refused before the lock is taken.
    if (list == nullptr) return kInvalidArgument;
    std::lock_guard lock(mHostCallLock);
    StoreChannelContext(*list);
    return kResultOk;
  });
}

void IPlugVST3::SetLatency(int samples) {
  IPlugProcessor::SetLatency(samples);
  // The host is told that latency changed so that it reads LatencySamples again.
  RestartComponent(kLatencyChanged);
}

void IPlugVST3::BeginInformHostOfParamChange(int paramIdx) { BeginEdit(static_cast<ParamID>(paramIdx)); }

void IPlugVST3::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  PerformEdit(static_cast<ParamID>(paramIdx), normalizedValue);
}

void IPlugVST3::EndInformHostOfParamChange(int paramIdx) { EndEdit(static_cast<ParamID>(paramIdx)); }

void IPlugVST3::InformHostOfParameterDetailsChange() { RestartComponent(kParamTitlesChanged | kParamValuesChanged); }

bool IPlugVST3::EditorResize(int viewWidth, int viewHeight) {
  // The open view keeps the size the host gives (or takes); without one the size is only kept.
  if (mOpenView != nullptr) return mOpenView->ResizeFrame(viewWidth, viewHeight);
  // With no view open the size is only stored, so the next opening uses it.
  SetEditorSize(viewWidth, viewHeight);
  return true;
}

void IPlugVST3::OnTimerTick() {
  // Ticks from the run-loop sources arrive without the lock, so it is taken here before the
  // framework's tick runs.
  std::lock_guard lock(mHostCallLock);
  IPlugAPIBase::OnTimerTick();
}

tresult IPlugVST3::OnInitialize() {
  std::lock_guard lock(mHostCallLock);
  // mIdleWanted gates ChooseIdleTimer. OnLastRelease and OnTerminate clear it before detaching, so
  // a later view attach or removal cannot start the timer again.
  mIdleWanted = true;
  ChooseIdleTimer();
  return kResultOk;
}

void IPlugVST3::OnLastRelease() {
  std::lock_guard lock(mHostCallLock);
  mIdleWanted = false;
  DetachIdleTimer();
  mHostLoopTimer.SetLoop(nullptr);
}

void IPlugVST3::OnTerminate() {
  std::lock_guard lock(mHostCallLock);
  mIdleWanted = false;
  DetachIdleTimer();
  mHostLoopTimer.SetLoop(nullptr);
}

void IPlugVST3::ChooseIdleTimer() {
  if (!mIdleWanted) {
    DetachIdleTimer();
    return;
  }
  // Preference order: idle carried on the editor's frames, then a timer on the frame's loop while
  // a view is open, then the host context's loop, then a thread of our own. An attach that fails
  // falls through to the next source.
  if (mOpenView != nullptr && mOpenView->FramesCarryIdle() && AttachIdleTimer(&mFrameCarriedTimer)) return;
  if (mOpenView != nullptr && mFrameLoopTimer.HasLoop() && AttachIdleTimer(&mFrameLoopTimer)) return;
  // The loop is looked up again on every choice; a null result makes the source forget its old
  // loop.
  mHostLoopTimer.SetLoop(FindRunLoop().get());
  if (mHostLoopTimer.HasLoop() && AttachIdleTimer(&mHostLoopTimer)) return;
  AttachIdleTimer(&mBackgroundTimer);
}

void IPlugVST3::ViewAttached(vst3::EditorPlugView* view, Linux::IRunLoop* frameLoop) {
  mOpenView = view;
  mFrameLoopTimer.SetLoop(frameLoop);
  ChooseIdleTimer();
}

void IPlugVST3::ViewRemoved(vst3::EditorPlugView* view) {
  // A view that is not the open one is ignored, so a stale view cannot clear the current view's
  // state.
  if (mOpenView != view) return;
  mOpenView = nullptr;
  mFrameLoopTimer.SetLoop(nullptr);
  ChooseIdleTimer();
}

tresult IPlugVST3::OnSetupProcessing(const ProcessSetup& setup) {
  std::lock_guard hostCall(mHostCallLock);
  std::lock_guard processing(mProcessingLock);
  SetupVST3Processing(setup);
  return kResultOk;
}

tresult IPlugVST3::OnSetProcessing(bool processing) {
  // Only stopping needs work; starting returns at once.
  if (processing) return kResultOk;
  // Hosts may call this on their audio thread: only the processing lock, which no idle tick or
  // editor step holds.
  std::lock_guard lock(mProcessingLock);
  ResetProcessing();
  return kResultOk;
}

void IPlugVST3::ApplyParameterChanges(IParameterChanges* changes) {
  if (changes == nullptr) return;
  const int32 count = changes->getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    IParamValueQueue* queue = changes->getParameterData(i);
    if (queue == nullptr) continue;
    const int32 points = queue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    // The block starts from the last value of each queue.
    if (points <= 0 || queue->getPoint(points - 1, &offset, &value) != kResultOk || std::isnan(value)) continue;
    // Out-of-range values are pinned, so 1.2 becomes 1.0.
    value = std::clamp(value, 0.0, 1.0);
    const ParamID id = queue->getParameterId();
    if (id < static_cast<ParamID>(NParams())) {
      // A negative sample offset becomes 0. Ids at or above NParams() other than the bypass id are
      // ignored.
      SetParameterFromHostProcessing(static_cast<int>(id), value, std::max(offset, 0));
    } else if (id == BypassParamID()) {
      SetHostBypass(value);
    }
  }
}

tresult IPlugVST3::OnProcess(ProcessData& data) {
  ApplyParameterChanges(data.inputParameterChanges);
  // The bypass is on from 0.5 upward, so 0.4 leaves it off.
  SetBypassed(GetHostBypass() >= 0.5);
  SetRenderingOffline(data.processMode == kOffline);
  ProcessVST3Audio(data);
  return kResultOk;
}

uint32 IPlugVST3::LatencySamples() const { return static_cast<uint32>(GetLatency()); }

bool IPlugVST3::DescribeParameter(int32 index, ParameterInfo& info) const {
  if (const IParam* param = GetParam(index)) {
    DescribeParam(*param, static_cast<ParamID>(index), info);
    return true;
  }
  // Index NParams() describes the bypass, so the host sees NParams() + 1 parameters; higher
  // indices fail.
  if (index != NParams()) return false;
  DescribeBypass(BypassParamID(), info);
  return true;
}

bool IPlugVST3::ParameterToText(ParamID id, ParamValue normalized, std::string& utf8) const {
  if (id == BypassParamID()) {
    utf8 = BypassText(normalized);
    return true;
  }
  const IParam* param = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  if (param == nullptr) return false;
  WDL_String display;
  param->GetDisplay(normalized, true, display);
  utf8 = display.Get();
  return true;
}

bool IPlugVST3::ParameterFromText(ParamID id, std::string_view utf8, ParamValue& normalized) const {
  const std::string text(utf8);
  if (id == BypassParamID()) {
    for (double v : {0.0, 1.0}) {
      // The bypass texts for 0 and 1 are matched without regard to case; any other text fails.
      if (strcasecmp(text.c_str(), BypassText(v)) == 0) {
        normalized = v;
        return true;
      }
    }
    return false;
  }
  const IParam* param = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  if (param == nullptr) return false;
  const std::optional<double> value = param->StringToValue(text.c_str());
  if (!value) return false;
  normalized = param->ToNormalized(*value);
  return true;
}

ParamValue IPlugVST3::NormalizedToPlain(ParamID id, ParamValue normalized) const {
  // The bypass has only the plain values 0 and 1, split at 0.5.
  if (id == BypassParamID()) return normalized >= 0.5 ? 1.0 : 0.0;
  const IParam* param = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  // An id that names no parameter passes through unchanged, here and in PlainToNormalized.
  return param != nullptr ? param->FromNormalized(normalized) : normalized;
}

ParamValue IPlugVST3::PlainToNormalized(ParamID id, ParamValue plain) const {
  if (id == BypassParamID()) return plain >= 0.5 ? 1.0 : 0.0;
  const IParam* param = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  return param != nullptr ? param->ToNormalized(plain) : plain;
}

ParamValue IPlugVST3::NormalizedValue(ParamID id) const {
  if (id == BypassParamID()) return GetHostBypass();
  const IParam* param = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  // An unknown id reads as 0.
  return param != nullptr ? param->GetNormalized() : 0.0;
}

bool IPlugVST3::SetNormalizedValue(ParamID id, ParamValue normalized) {
  if (id == BypassParamID()) {
    // The bypass is set without the host-call lock; plug-in parameters are set under it.
    SetHostBypass(normalized);
    return true;
  }
  if (id >= static_cast<ParamID>(NParams())) return false;
  std::lock_guard lock(mHostCallLock);
  SetParameterFromHost(static_cast<int>(id), normalized);
  return true;
}

bool IPlugVST3::SaveState(std::vector<std::uint8_t>& bytes) {
  std::lock_guard lock(mHostCallLock);
  IByteChunk chunk;
  if (!SerializeState(chunk)) return false;
  // The bypass is saved as a 32-bit 1 or 0 after the serialized state.
  const int32 bypassWord = GetHostBypass() >= 0.5 ? 1 : 0;
  if (chunk.Put(&bypassWord) < 0) return false;
  bytes.assign(chunk.GetData(), chunk.GetData() + chunk.Size());
  return true;
}

bool IPlugVST3::LoadState(std::span<const std::uint8_t> bytes) {
  // The byte count must fit the int that PutBytes takes.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  std::lock_guard lock(mHostCallLock);
  IByteChunk chunk;
  // Empty input skips the copy, and UnserializeState then reads from an empty chunk.
  if (!bytes.empty() && chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size())) < 0) return false;
  const int pos = UnserializeState(chunk, 0);
  if (pos < 0) return false;
  // Every value was there; a state that ends before its whole bypass word was saved unbypassed.
  int32 bypassWord = 0;
  chunk.Get(&bypassWord, pos);  // leaves 0 when the word is not all there
  SetHostBypass(bypassWord != 0 ? 1.0 : 0.0);
  // The plug-in is told once every value, the bypass included, is in place.
  OnRestoreState();
  return true;
}

IPlugView* IPlugVST3::CreateEditor() {
  std::lock_guard lock(mHostCallLock);
  // Without a UI or a graphics factory the host gets null and no view is made.
  if (!HasUI() || !mMakeGraphicsFunc) return nullptr;
  // The new view starts with the one reference the host owns.
  return new vst3::EditorPlugView(*this);
}

}  // namespace iplug
