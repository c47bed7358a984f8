#pragma once
// iplug::IPlugVST3: a plug-in built on the framework, served to VST 3 hosts as one object that is
// component, processor and controller at once.
//
// Threads: every hook and member that two threads may touch carries a tag of
// framework/iplug/thread_tags.h ([audio], [reset], [host-call lock], [idle tick], [editor], [any]),
// here and in the plug-ins built on this class. This class holds the two locks the tags speak of:
// the host-call lock and the processing lock (see HostCallLock).
//
// What the plug-in gets:
//   parameters 0 .. NParams()-1 as host parameters of the same ids, plus the host's bypass
//     parameter (id NParams()) that drives GetBypassed;
//   buses and accepted arrangements from the configuration's channel I/O string;
//   ProcessBlock [audio] on 64-bit blocks of at most GetBlockSize frames, after the block's
//     parameter changes (OnParamChange with their offsets) and the bypass were applied;
//   OnReset [reset] when the host sets up processing and when it stops it;
//   SetLatency [host-call lock] stores the latency and asks the host to read it again;
//   OnIdle [idle tick] every 20 ms: on the host's run loop when it offers one (the editor's
//     frame first, then the host contexts), else on a thread of ours;
//   the idle timer is stopped and joined when the last reference goes, before the plug-in's
//     own members are destroyed, whether or not the host called terminate;
//   SerializeState / UnserializeState [host-call lock] for the host's state, followed by the
//     bypass word;
//   GetChannelName / GetChannelIndex / GetChannelColor [host-call lock] for the host's track;
//   the editor [editor] through the make-graphics function, once the plug-in installs one.
//
// Every host call is caught: no exception reaches the host. A plug-in that adds interfaces
// overrides queryInterface (answering them with Answer<I>, then calling IPlugVST3::queryInterface)
// and forwards addRef and release to IPlugVST3's. It may override initialize, calling
// IPlugVST3::initialize; hosts call initialize once per interface they hold (Ardour: twice).

#include <mutex>

#include "framework/iplug/config.h"
#include "framework/iplug/plug_api_base.h"
#include "framework/vst3/channel_context.h"
#include "framework/vst3/idle_timer_sources.h"
#include "framework/vst3/midi_mapping.h"
#include "framework/vst3/plug_vst3_controller_base.h"
#include "framework/vst3/plug_vst3_processor_base.h"
#include "framework/vst3/single_component_effect.h"

namespace vst3 {
class EditorPlugView;
}

namespace iplug {

class IPlugVST3 : public IPlugAPIBase,
                  public IPlugVST3ProcessorBase,
                  public IPlugVST3ControllerBase,
                  public Steinberg::Vst::SingleComponentEffect,
                  public Steinberg::Vst::IMidiMapping,
                  public Steinberg::Vst::ChannelContext::IInfoListener {
 public:
  // Under the factory's creation lock. The instance starts with one reference, which the factory
  // hands to the host.
  IPlugVST3(const InstanceInfo& info, const Config& config);
  ~IPlugVST3() override;

  // --- FUnknown: one count and one identity for every interface --------------------------------
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  // IMidiMapping [any]: no MIDI controller is mapped to any parameter.
  Steinberg::tresult getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                 Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                 Steinberg::Vst::ParamID* id) override;
  // ChannelContext::IInfoListener [host-call lock]: keeps the track's name, index and colour.
  Steinberg::tresult setChannelContextInfos(Steinberg::Vst::IAttributeList* list) override;

  // --- Latency -------------------------------------------------------------------------------------
  // [host-call lock] Sets the framework's latency and asks the host to read it again
  // (restartComponent with kLatencyChanged). In [audio] and [reset], call
  // IPlugProcessor::SetLatency instead, which only stores it.
  void SetLatency(int samples);

  // --- Host-side calls of the framework [host-call lock] -------------------------------------
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParameterDetailsChange() override;
  bool EditorResize(int viewWidth, int viewHeight) override;

  // The id of the host's bypass parameter.
  Steinberg::Vst::ParamID BypassParamID() const { return static_cast<Steinberg::Vst::ParamID>(NParams()); }

  // [idle tick] Takes the host-call lock, never the processing lock.
  void OnTimerTick() override;

 protected:
  // --- SingleComponentEffect hooks: each takes the locks its tag names ------------------------------
  Steinberg::tresult OnInitialize() override;  // [host-call lock]
  void OnTerminate() override;                 // [host-call lock]
  // [host-call lock] Stops and joins the idle timer before the most-derived class's members go.
  void OnLastRelease() override;
  // [host-call lock], and the processing lock for its [reset] step.
  Steinberg::tresult OnSetupProcessing(const Steinberg::Vst::ProcessSetup& setup) override;
  // [reset] Hosts may call it on their audio thread: the processing lock only.
  Steinberg::tresult OnSetProcessing(bool processing) override;
  Steinberg::tresult OnProcess(Steinberg::Vst::ProcessData& data) override;  // [audio]
  Steinberg::uint32 LatencySamples() const override;                         // [any]

  // [any]: descriptions and texts from fixed data, values from atomics; but SetNormalizedValue
  // [host-call lock] for the plug-in's parameters ([any] for the bypass).
  Steinberg::int32 ParameterCount() const override { return NParams() + 1; }
  bool DescribeParameter(Steinberg::int32 index, Steinberg::Vst::ParameterInfo& info) const override;
  bool ParameterToText(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue normalized,
                       std::string& utf8) const override;
  bool ParameterFromText(Steinberg::Vst::ParamID id, std::string_view utf8,
                         Steinberg::Vst::ParamValue& normalized) const override;
  Steinberg::Vst::ParamValue NormalizedToPlain(Steinberg::Vst::ParamID id,
                                               Steinberg::Vst::ParamValue normalized) const override;
  Steinberg::Vst::ParamValue PlainToNormalized(Steinberg::Vst::ParamID id,
                                               Steinberg::Vst::ParamValue plain) const override;
  Steinberg::Vst::ParamValue NormalizedValue(Steinberg::Vst::ParamID id) const override;
  bool SetNormalizedValue(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue normalized) override;

  // [host-call lock]
  bool SaveState(std::vector<std::uint8_t>& bytes) override;
  bool LoadState(std::span<const std::uint8_t> bytes) override;

  // [host-call lock] A view while the plug-in has an editor and a make-graphics function; else
  // null.
  Steinberg::IPlugView* CreateEditor() override;

  // Held by every host call that reaches the plug-in's own state, by every idle tick
  // (message boxes, file writes and all) and by the editor's frames and events. No call that a
  // host may make on its audio thread (process, setProcessing) ever takes it.
  std::recursive_mutex& HostCallLock() { return mHostCallLock; }

 private:
  friend class vst3::EditorPlugView;

  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
  // [host-call lock] The idle timer on the best place there is now: the open editor's frames when
  // they run on a host's loop, the editor frame's run loop, the hosts' run loop, else our own thread.
  void ChooseIdleTimer();
  // [host-call lock] Called by the editor view.
  void ViewAttached(vst3::EditorPlugView* view, Steinberg::Linux::IRunLoop* frameLoop);
  void ViewRemoved(vst3::EditorPlugView* view);

  std::recursive_mutex mHostCallLock;
  // Orders the processing set-up (setupProcessing and setProcessing, whose OnReset touches the
  // audio path) on whatever threads the host calls them. Held only for that short work, never by
  // an [idle tick] or an [editor] step, so the audio thread never waits for the editor on it.
  // Taken after the host-call lock where both are held.
  std::mutex mProcessingLock;
  // [host-call lock] Ticked by the open view's frames (EditorPlugView::FramesCarryIdle).
  vst3::CarriedTimerSource mFrameCarriedTimer;
  vst3::RunLoopTimerSource mFrameLoopTimer;
  vst3::RunLoopTimerSource mHostLoopTimer;
  vst3::BackgroundTimerSource mBackgroundTimer{mHostCallLock};
  // [host-call lock] The view whose editor is open, or null.
  vst3::EditorPlugView* mOpenView = nullptr;
  // Between the first initialize and the last terminate: the idle timer should run.
  bool mIdleWanted = false;
};

}  // namespace iplug
