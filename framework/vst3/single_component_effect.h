#pragma once
// One object that is at once the processing component and the edit controller of an effect.
// It answers the host's calls, keeps the host's interfaces, checks arguments and catches every
// exception; the derived class supplies parameters, processing, state and the view through the
// hooks below.
//
// A derived class that adds interfaces of its own must override queryInterface (answering its
// interfaces with Answer, then calling this class's), and addRef and release by forwarding to
// this class's, so that the new tables reach the one count.
//
// Threads (framework/iplug/thread_tags.h): every call comes on whatever thread the host makes it.
// This class takes no lock but the handler lock; the hooks run on the host call's thread, and the
// derived class takes its own locks in them (IPlugVST3: the host-call lock and the processing
// lock, as its tags say). The bus, activation and connection calls keep only this class's own
// bookkeeping, with no lock: hosts make them one at a time, outside processing.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/vst3/audio_buses.h"
#include "framework/vst3/audio_processor.h"
#include "framework/vst3/component.h"
#include "framework/vst3/edit_controller.h"
#include "framework/vst3/host_application.h"
#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/messages.h"
#include "framework/vst3/ref.h"
#include "framework/vst3/units.h"

namespace Steinberg::Vst {

class SingleComponentEffect : public IComponent,
                              public IAudioProcessor,
                              public IEditController,
                              public IConnectionPoint,
                              public IUnitInfo {
 public:
  SingleComponentEffect();
  SingleComponentEffect(const SingleComponentEffect&) = delete;
  SingleComponentEffect& operator=(const SingleComponentEffect&) = delete;
  virtual ~SingleComponentEffect();

  // State chunks larger than this are refused: far beyond any state an effect writes, and a
  // bound on what a damaged or hostile stream can make us allocate.
  static constexpr std::size_t kMaxStateBytes = 16 * 1024 * 1024;

  // FUnknown. Every interface shares one count and one identity (the IComponent pointer).
  tresult queryInterface(const TUID iid, void** obj) override;
  uint32 addRef() override;
  uint32 release() override;

  // IPluginBase, reached as the component and again as the controller: the first initialize
  // keeps the context and runs OnInitialize, the matching last terminate runs OnTerminate.
  tresult initialize(FUnknown* context) override;
  tresult terminate() override;

  // IComponent
  tresult getControllerClassId(TUID classId) override;
  tresult setIoMode(IoMode mode) override;
  int32 getBusCount(MediaType type, BusDirection dir) override;
  tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus) override;
  tresult getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) override;
  tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
  tresult setActive(TBool state) override;
  // Also IEditController's setState/getState: the component and controller state are one.
  tresult setState(IBStream* state) override;
  tresult getState(IBStream* state) override;

  // IAudioProcessor
  tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                             int32 numOuts) override;
  tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr) override;
  tresult canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 getLatencySamples() override;
  tresult setupProcessing(ProcessSetup* setup) override;
  tresult setProcessing(TBool state) override;
  tresult process(ProcessData* data) override;
  uint32 getTailSamples() override;

  // IEditController
  tresult setComponentState(IBStream* state) override;
  int32 getParameterCount() override;
  tresult getParameterInfo(int32 paramIndex, ParameterInfo* info) override;
  tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
  tresult getParamValueByString(ParamID id, TChar* string, ParamValue* valueNormalized) override;
  ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
  ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  ParamValue getParamNormalized(ParamID id) override;
  tresult setParamNormalized(ParamID id, ParamValue value) override;
  tresult setComponentHandler(IComponentHandler* handler) override;
  IPlugView* createView(FIDString name) override;

  // IConnectionPoint
  tresult connect(IConnectionPoint* other) override;
  tresult disconnect(IConnectionPoint* other) override;
  tresult notify(IMessage* message) override;

  // IUnitInfo: the root unit only, no program lists.
  int32 getUnitCount() override;
  tresult getUnitInfo(int32 unitIndex, UnitInfo* info) override;
  int32 getProgramListCount() override;
  tresult getProgramListInfo(int32 listIndex, ProgramListInfo* info) override;
  tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) override;
  tresult getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                         String128 attributeValue) override;
  tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
  tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch, String128 name) override;
  UnitID getSelectedUnit() override;
  tresult selectUnit(UnitID unitId) override;
  tresult getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel, UnitID* unitId) override;
  tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) override;

  // For queryInterface overrides: answers iid with this object's interface I when they match.
  template <class I, class Self>
  static bool Answer(Self* self, const TUID iid, void** obj) {
    if (!SameUid(iid, I::iid)) return false;
    self->SingleComponentEffect::addRef();
    *obj = static_cast<I*>(self);
    return true;
  }

 protected:
  // ---- Hooks, on the host call's thread; an exception thrown here becomes an error result. ----

  // After the first initialize has kept the host context; a failure undoes the initialize.
  virtual tresult OnInitialize() { return kResultOk; }
  // At the last terminate, while the host's interfaces are still held.
  virtual void OnTerminate() {}
  // When the last reference is released, before the object is destroyed (on the thread of that
  // release, with every member of the most-derived class still alive): stop whatever could still
  // call into it. The host need not have called terminate.
  virtual void OnLastRelease() {}
  virtual tresult OnActivate(bool /*active*/) { return kResultOk; }
  // The set-up has been checked (rate finite and positive, block size positive, sample size
  // accepted); it becomes Setup() when this succeeds.
  virtual tresult OnSetupProcessing(const ProcessSetup& /*setup*/) { return kResultOk; }
  // On whatever thread the host starts or stops processing, its audio thread included; never
  // during process.
  virtual tresult OnSetProcessing(bool /*processing*/) { return kResultOk; }
  virtual bool AcceptsSampleSize(int32 symbolicSampleSize) const;
  virtual bool AcceptsArrangements(const vst3::BusConfiguration& wanted) const;
  // After new arrangements were applied to Buses().
  virtual void OnArrangementsChanged() {}
  // [audio] The block's structure is checked (counts within the buses, pointers present,
  // sample size accepted, numSamples >= 0); channel pointers of inactive buses may be null.
  virtual tresult OnProcess(ProcessData& data) = 0;
  virtual uint32 LatencySamples() const { return 0; }
  virtual uint32 TailSamples() const { return kNoTail; }

  // Parameters: ids as the derived class numbers them; values normalised to 0..1.
  virtual int32 ParameterCount() const { return 0; }
  virtual bool DescribeParameter(int32 /*index*/, ParameterInfo& /*info*/) const { return false; }
  virtual bool ParameterToText(ParamID /*id*/, ParamValue /*normalized*/, std::string& /*utf8*/) const {
    return false;
  }
  virtual bool ParameterFromText(ParamID /*id*/, std::string_view /*utf8*/, ParamValue& /*normalized*/) const {
    return false;
  }
  virtual ParamValue NormalizedToPlain(ParamID /*id*/, ParamValue normalized) const { return normalized; }
  virtual ParamValue PlainToNormalized(ParamID /*id*/, ParamValue plain) const { return plain; }
  virtual ParamValue NormalizedValue(ParamID /*id*/) const { return 0.0; }
  // The value is finite and within 0..1; false for an unknown id.
  virtual bool SetNormalizedValue(ParamID /*id*/, ParamValue /*normalized*/) { return false; }

  // State: the whole chunk, written from and read into memory. Loading must be safe to repeat
  // with the same bytes (hosts restore one object as component and as controller).
  virtual bool SaveState(std::vector<std::uint8_t>& /*bytes*/) { return true; }
  virtual bool LoadState(std::span<const std::uint8_t> /*bytes*/) { return true; }

  // The "editor" view with one reference for the caller, or null.
  virtual IPlugView* CreateEditor() { return nullptr; }
  virtual tresult OnNotify(IMessage* /*message*/) { return kResultFalse; }

  // ---- Services for the derived class: its constructor and hooks. ----

  vst3::AudioBuses& Buses() { return mBuses; }
  const vst3::AudioBuses& Buses() const { return mBuses; }
  FUnknown* HostContext() const { return mHostContext.get(); }
  template <class I>
  vst3::Ref<I> QueryHostContext() const {
    return vst3::Ref<I>::Query(mHostContext.get());
  }
  // The host's name, empty when the context has no IHostApplication.
  std::string HostName() const;
  // The run loop of the host context, else of the module factory's host context; empty if none.
  vst3::Ref<Linux::IRunLoop> FindRunLoop() const;
  // [any] Each returns kResultFalse when the host has set no handler. The call runs under
  // the handler lock, so once setComponentHandler has replaced a handler (or set none) the old
  // one is never called again.
  tresult RestartComponent(int32 flags);
  tresult BeginEdit(ParamID id);
  tresult PerformEdit(ParamID id, ParamValue normalized);
  tresult EndEdit(ParamID id);
  tresult SetDirty(bool dirty);

  const ProcessSetup& Setup() const { return mSetup; }
  bool IsActive() const { return mActive; }
  bool IsProcessing() const { return mProcessing.load(std::memory_order_acquire); }
  IConnectionPoint* Peer() const { return mPeer; }

 private:
  std::atomic<uint32> mRefCount{1};
  int32 mInitializeCount = 0;
  vst3::Ref<FUnknown> mHostContext;
  vst3::Ref<IHostApplication> mHostApplication;
  // Guards mHandler and mHandler2: set by the host's setComponentHandler and terminate, called from
  // the derived class's steps (IPlugVST3's [host-call lock] steps: gestures, preset loads, the idle
  // tick). Recursive: a host may call back into us from inside a handler call.
  mutable std::recursive_mutex mHandlerLock;
  vst3::Ref<IComponentHandler> mHandler;
  vst3::Ref<IComponentHandler2> mHandler2;
  // The host keeps both ends alive while connected; holding a count could keep us alive forever
  // when the host connects this object to itself.
  IConnectionPoint* mPeer = nullptr;
  vst3::AudioBuses mBuses;
  ProcessSetup mSetup{kRealtime, kSample32, 1024, 48000.0};
  bool mActive = false;
  // [any] Written by setProcessing, on whatever thread the host calls it; read by the derived
  // class.
  std::atomic<bool> mProcessing{false};
};

}  // namespace Steinberg::Vst
