// The component and processor side of SingleComponentEffect, and its lifetime.
#include "framework/vst3/single_component_effect.h"

#include <cmath>

#include "framework/vst3/guard.h"
#include "framework/vst3/module.h"
#include "framework/vst3/stream_io.h"
#include "framework/vst3/strings.h"

namespace Steinberg::Vst {

using vst3::Guarded;
using vst3::GuardedOr;

SingleComponentEffect::SingleComponentEffect() = default;
SingleComponentEffect::~SingleComponentEffect() = default;

// FUnknown, IPluginBase and IComponent all answer with the IComponent pointer, so every identity
// query yields one address; the other interfaces go through Answer, which adds the reference
// before storing the pointer.
tresult SingleComponentEffect::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (SameUid(iid, FUnknown::iid) || SameUid(iid, IPluginBase::iid) || SameUid(iid, IComponent::iid)) {
    addRef();
    *obj = static_cast<IComponent*>(this);
    return kResultOk;
  }
  if (Answer<IAudioProcessor>(this, iid, obj) || Answer<IEditController>(this, iid, obj) ||
      Answer<IConnectionPoint>(this, iid, obj) || Answer<IUnitInfo>(this, iid, obj)) {
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

// An increment needs no ordering with other memory; the new count is returned.
uint32 SingleComponentEffect::addRef() { return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32 SingleComponentEffect::release() {
  // Acquire-release so the thread that reaches zero sees every other thread's writes before
  // deleting; with a count of 2, the first release returns 1 and the second returns 0 and
  // destroys.
  const uint32 left = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    try {
      // Runs before delete, while the derived class's members still exist.
      OnLastRelease();
    } catch (...) {
      // The object goes all the same.
    }
    try {
      delete this;
    } catch (...) {
      // A throwing destructor must not unwind into the host.
    }
  }
  // left is a local, so returning it after delete touches no member.
  return left;
}

tresult SingleComponentEffect::initialize(FUnknown* context) {
  return Guarded([&] {
    // The host initializes this one object as component and again as controller; a later call only
    // counts (1 becomes 2) and skips OnInitialize.
    if (mInitializeCount > 0) {
      ++mInitializeCount;
      return kResultOk;
    }
    mHostContext = vst3::Ref<FUnknown>::Share(context);
    mHostApplication = vst3::Ref<IHostApplication>::Query(context);
    mInitializeCount = 1;
    tresult result = kInternalError;
    try {
      result = OnInitialize();
    } catch (...) {
      result = kInternalError;
    }
    // On failure the count and host interfaces are undone, so the next initialize starts from
    // scratch.
    if (result != kResultOk) {
      mInitializeCount = 0;
      mHostApplication.Reset();
      mHostContext.Reset();
    }
    return result;
  });
}

tresult SingleComponentEffect::terminate() {
  return Guarded([&] {
    // An unmatched terminate succeeds and does nothing.
    if (mInitializeCount == 0) return kResultOk;
    // Only the call that brings the count to zero tears down; 2 becomes 1 and returns at once.
    if (--mInitializeCount > 0) return kResultOk;
    tresult result = kResultOk;
    try {
      OnTerminate();
    } catch (...) {
      result = kInternalError;
    }
    // The handlers are dropped under the handler lock, so a helper such as RestartComponent
    // running on another thread finishes with the old handler before it goes.
    mPeer = nullptr;
    {
      std::lock_guard lock(mHandlerLock);
      mHandler2.Reset();
      mHandler.Reset();
    }
    // Released after OnTerminate, which may still use them.
    mHostApplication.Reset();
    mHostContext.Reset();
    return result;
  });
}

tresult SingleComponentEffect::getControllerClassId(TUID /*classId*/) { return kNotImplemented; }

tresult SingleComponentEffect::setIoMode(IoMode mode) {
  // No mode changes anything here; only unknown values are refused.
  return mode == kSimple || mode == kAdvanced || mode == kOfflineProcessing ? kResultOk : kInvalidArgument;
}

int32 SingleComponentEffect::getBusCount(MediaType type, BusDirection dir) {
  // Only audio buses exist; any other media type counts zero.
  return GuardedOr<int32>(0, [&] { return type == kAudio ? mBuses.Count(dir) : 0; });
}

tresult SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus) {
  return Guarded([&] {
    if (bus == nullptr || type != kAudio) return kInvalidArgument;
    return mBuses.Describe(dir, index, *bus) ? kResultOk : kInvalidArgument;
  });
}

tresult SingleComponentEffect::getRoutingInfo(RoutingInfo* /*inInfo*/, RoutingInfo* /*outInfo*/) {
  return kNotImplemented;
}

tresult SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) {
  return Guarded([&] {
    if (type != kAudio) return kInvalidArgument;
    return mBuses.Activate(dir, index, state != 0) ? kResultOk : kInvalidArgument;
  });
}

tresult SingleComponentEffect::setActive(TBool state) {
  return Guarded([&] {
    const bool active = state != 0;
    const tresult result = OnActivate(active);
    // mActive changes only when the hook agrees; a failed activation leaves the previous state.
    if (result == kResultOk) mActive = active;
    return result;
  });
}

tresult SingleComponentEffect::setState(IBStream* state) {
  return Guarded([&] {
    if (state == nullptr) return kInvalidArgument;
    std::vector<std::uint8_t> bytes;
    // The read stops at kMaxStateBytes, so an oversized stream fails rather than growing the
    // buffer without bound.
    if (!vst3::ReadToEnd(state, bytes, kMaxStateBytes)) return kResultFalse;
    return LoadState(bytes) ? kResultOk : kResultFalse;
  });
}

tresult SingleComponentEffect::getState(IBStream* state) {
  return Guarded([&] {
    if (state == nullptr) return kInvalidArgument;
    std::vector<std::uint8_t> bytes;
    if (!SaveState(bytes)) return kResultFalse;
    return vst3::WriteAll(state, bytes.data(), bytes.size()) ? kResultOk : kResultFalse;
  });
}

bool SingleComponentEffect::AcceptsSampleSize(int32 symbolicSampleSize) const {
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64;
}

bool SingleComponentEffect::AcceptsArrangements(const vst3::BusConfiguration& wanted) const {
  return mBuses.Accepts(wanted);
}

tresult SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                  SpeakerArrangement* outputs, int32 numOuts) {
  return Guarded([&] {
    // A zero count with a null pointer is accepted and yields an empty list.
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr))
      return kInvalidArgument;
    vst3::BusConfiguration wanted{{inputs, inputs + numIns}, {outputs, outputs + numOuts}};
    // The derived class's veto comes before Apply, and OnArrangementsChanged runs only after the
    // buses have changed.
    if (!AcceptsArrangements(wanted) || !mBuses.Apply(wanted)) return kResultFalse;
    OnArrangementsChanged();
    return kResultTrue;
  });
}

tresult SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr) {
  return Guarded([&] {
    if (arr == nullptr) return kInvalidArgument;
    return mBuses.Arrangement(dir, index, *arr) ? kResultOk : kInvalidArgument;
  });
}

tresult SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize) {
  return Guarded([&] { return AcceptsSampleSize(symbolicSampleSize) ? kResultTrue : kResultFalse; });
}

uint32 SingleComponentEffect::getLatencySamples() {
  return GuardedOr<uint32>(0, [&] { return LatencySamples(); });
}

uint32 SingleComponentEffect::getTailSamples() {
  // A throwing hook reports kNoTail, the same as the default.
  return GuardedOr<uint32>(kNoTail, [&] { return TailSamples(); });
}

tresult SingleComponentEffect::setupProcessing(ProcessSetup* setup) {
  return Guarded([&] {
    // For example a sample rate of NaN or 0, or a block size of 0, is refused before the hook sees
    // it.
    if (setup == nullptr || !std::isfinite(setup->sampleRate) || setup->sampleRate <= 0.0 ||
        setup->maxSamplesPerBlock <= 0 || !AcceptsSampleSize(setup->symbolicSampleSize) ||
        setup->processMode < kRealtime || setup->processMode > kOffline) {
      return kInvalidArgument;
    }
    const tresult result = OnSetupProcessing(*setup);
    // Setup() keeps the last accepted set-up when the hook fails.
    if (result == kResultOk) mSetup = *setup;
    return result;
  });
}

tresult SingleComponentEffect::setProcessing(TBool state) {
  return Guarded([&] {
    const bool processing = state != 0;
    const tresult result = OnSetProcessing(processing);
    // Release pairs with the acquire load in IsProcessing.
    if (result == kResultOk) mProcessing.store(processing, std::memory_order_release);
    return result;
  });
}

tresult SingleComponentEffect::process(ProcessData* data) {
  return Guarded([&] {
    if (data == nullptr || data->numSamples < 0 || !AcceptsSampleSize(data->symbolicSampleSize)) {
      return kInvalidArgument;
    }
    // Fewer buses than configured are allowed; more, or a positive count with null pointers, are
    // refused.
    if (data->numInputs < 0 || data->numOutputs < 0 || data->numInputs > mBuses.Count(kInput) ||
        data->numOutputs > mBuses.Count(kOutput) || (data->numInputs > 0 && data->inputs == nullptr) ||
        (data->numOutputs > 0 && data->outputs == nullptr)) {
      return kInvalidArgument;
    }
    return OnProcess(*data);
  });
}

std::string SingleComponentEffect::HostName() const {
  if (!mHostApplication) return {};
  String128 name{};
  if (mHostApplication->getName(name) != kResultOk) return {};
  // The length search stops at kString128Units, so a name without a terminator is not read past
  // the field.
  return vst3::Utf16ToUtf8({name, vst3::Utf16Length(name, kString128Units)});
}

vst3::Ref<Linux::IRunLoop> SingleComponentEffect::FindRunLoop() const {
  // The module factory's host context is used only when this object's own context offers no run
  // loop.
  if (auto loop = QueryHostContext<Linux::IRunLoop>()) return loop;
  return vst3::QueryFactoryHostContext<Linux::IRunLoop>();
}

}  // namespace Steinberg::Vst
