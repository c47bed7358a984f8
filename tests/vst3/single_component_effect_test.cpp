// SingleComponentEffect in process: its method tables as the binary interface numbers them,
// failures inside hooks, and its lifecycle guards.
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/vst3/single_component_effect.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/host/memory_stream.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Distinct answers from each hook, so a call through the wrong table slot shows.
class Probe final : public SingleComponentEffect {
 public:
  Probe() {
    // One stereo input and two outputs, the second a mono aux bus; the slot test reads output bus
    // 1 and expects kAux with one channel.
    Buses().AddBus(kInput, "In", SpeakerArr::kStereo);
    Buses().AddBus(kOutput, "Out", SpeakerArr::kStereo);
    Buses().AddBus(kOutput, "Aux", SpeakerArr::kMono, kAux);
  }
  // Public knobs and counters that the tests set and read directly.
  bool throwEverywhere = false;
  tresult initializeResult = kResultOk;
  int initializeCalls = 0;
  int terminateCalls = 0;

 protected:
  tresult OnInitialize() override {
    ++initializeCalls;
    return initializeResult;
  }
  void OnTerminate() override { ++terminateCalls; }
  tresult OnProcess(ProcessData&) override { return Maybe(kResultOk); }
  uint32 LatencySamples() const override { return Maybe(123u); }
  uint32 TailSamples() const override { return Maybe(456u); }
  int32 ParameterCount() const override { return Maybe(7); }
  bool DescribeParameter(int32, ParameterInfo& info) const override {
    // Written before Maybe runs, so info.id is set even when the hook throws.
    info.id = 42;
    return Maybe(true);
  }
  ParamValue NormalizedValue(ParamID) const override { return Maybe(0.625); }
  bool SetNormalizedValue(ParamID, ParamValue) override { return Maybe(true); }
  bool SaveState(std::vector<std::uint8_t>& bytes) override {
    bytes = {1, 2, 3};
    return Maybe(true);
  }
  bool LoadState(std::span<const std::uint8_t>) override { return Maybe(true); }
  tresult OnActivate(bool) override { return Maybe(kResultOk); }

 private:
  template <class T>
  T Maybe(T value) const {
    if (throwEverywhere) throw std::runtime_error("hook failed");
    return value;
  }
};

// Calls method `slot` of the table behind interface pointer p as a plain C function.
template <class R, class... Args>
R CallSlot(void* p, int slot, Args... args) {
  using Fn = R (*)(void*, Args...);
  // Takes the object's first word as a pointer to its table of function pointers, as in the
  // COM-style binary layout, picks entry slot and calls it with p as the object pointer.
  Fn fn = (*reinterpret_cast<Fn**>(p))[slot];
  return fn(p, args...);
}

TEST(SingleComponentEffect, TableSlotsFollowTheBinaryInterface) {
  auto* probe = new Probe;
  // Each cast yields a separate pointer into the same object with its own table, so each
  // interface's slots are numbered from zero.
  void* component = static_cast<IComponent*>(probe);
  void* processor = static_cast<IAudioProcessor*>(probe);
  void* controller = static_cast<IEditController*>(probe);
  void* units = static_cast<IUnitInfo*>(probe);

  // A new Probe starts with one reference: addRef makes 2 and release returns to 1.
  EXPECT_EQ(CallSlot<uint32>(component, 1), 2u);  // addRef
  EXPECT_EQ(CallSlot<uint32>(component, 2), 1u);  // release
  EXPECT_EQ((CallSlot<tresult, char*>(component, 5, nullptr)), kNotImplemented);  // getControllerClassId
  // Two output buses: the stereo "Out" and the mono "Aux".
  EXPECT_EQ((CallSlot<int32, int32, int32>(component, 7, kAudio, kOutput)), 2);  // getBusCount
  BusInfo bus{};
  EXPECT_EQ((CallSlot<tresult, int32, int32, int32, BusInfo*>(component, 8, kAudio, kOutput, 1, &bus)), kResultOk);
  EXPECT_EQ(bus.busType, kAux);
  EXPECT_EQ(bus.channelCount, 1);
  EXPECT_EQ((CallSlot<uint32>(processor, 6)), 123u);   // getLatencySamples
  EXPECT_EQ((CallSlot<uint32>(processor, 10)), 456u);  // getTailSamples
  EXPECT_EQ((CallSlot<tresult, int32>(processor, 5, kSample64)), kResultTrue);  // canProcessSampleSize
  EXPECT_EQ((CallSlot<int32>(controller, 8)), 7);      // getParameterCount
  ParameterInfo info{};
  EXPECT_EQ((CallSlot<tresult, int32, ParameterInfo*>(controller, 9, 0, &info)), kResultOk);
  EXPECT_EQ(info.id, 42u);
  // A double return through the table, taken from NormalizedValue's 0.625.
  EXPECT_EQ((CallSlot<double, uint32>(controller, 14, 0u)), 0.625);  // getParamNormalized
  EXPECT_EQ((CallSlot<tresult, IComponentHandler*>(controller, 16, nullptr)), kResultOk);  // setComponentHandler
  EXPECT_EQ((CallSlot<void*, const char*>(controller, 17, "editor")), nullptr);  // createView
  EXPECT_EQ((CallSlot<int32>(units, 3)), 1);     // getUnitCount
  EXPECT_EQ((CallSlot<int32>(units, 11)), 0);    // getSelectedUnit
  vst3::testhost::MemoryStream stream(4);
  EXPECT_EQ((CallSlot<tresult, IBStream*>(controller, 7, &stream)), kResultOk);  // the controller's getState
  // The bytes SaveState produced reach the stream unchanged.
  EXPECT_EQ(stream.Contents(), (std::vector<std::uint8_t>{1, 2, 3}));
  // Drops the starting reference.
  probe->release();
}

TEST(SingleComponentEffect, FailingHooksBecomeErrorResults) {
  auto* probe = new Probe;
  probe->throwEverywhere = true;
  IComponent* component = probe;
  IAudioProcessor* processor = probe;
  IEditController* controller = probe;
  vst3::testhost::MemoryStream stream(0, {1, 2, 3});
  ProcessData data{};
  ParameterInfo info{};
  // With every hook throwing, calls that return a count or value give a neutral answer (0,
  // kNoTail, 0.0), and calls that return a result give kInternalError.
  EXPECT_EQ(processor->getLatencySamples(), 0u);
  EXPECT_EQ(processor->getTailSamples(), kNoTail);
  EXPECT_EQ(processor->process(&data), kInternalError);
  EXPECT_EQ(controller->getParameterCount(), 0);
  EXPECT_EQ(controller->getParameterInfo(0, &info), kInternalError);
  EXPECT_EQ(controller->getParamNormalized(0), 0.0);
  EXPECT_EQ(controller->setParamNormalized(0, 0.5), kInternalError);
  EXPECT_EQ(component->setState(&stream), kInternalError);
  EXPECT_EQ(component->getState(&stream), kInternalError);
  EXPECT_EQ(component->setActive(1), kInternalError);
  probe->release();
}

TEST(SingleComponentEffect, InitializeOnceAndUndoneWhenItFails) {
  vst3::testhost::FakeHostContext context("Probe Host");
  auto* probe = new Probe;
  IComponent* component = probe;
  IEditController* controller = probe;
  probe->initializeResult = kResultFalse;
  // A failed initialize gives back its hold on the host context.
  EXPECT_EQ(component->initialize(context.Unknown()), kResultFalse);
  EXPECT_EQ(context.ForeignRefs(), 0u);
  probe->initializeResult = kResultOk;
  EXPECT_EQ(component->initialize(context.Unknown()), kResultOk);
  EXPECT_EQ(controller->initialize(context.Unknown()), kResultOk);
  // Component and controller share one initialisation: the second initialize call does not run
  // OnInitialize again.
  EXPECT_EQ(probe->initializeCalls, 2);  // the failed one and the first successful one
  EXPECT_EQ(controller->terminate(), kResultOk);
  // The first terminate only undoes one of the two initialisations; OnTerminate runs at the
  // second.
  EXPECT_EQ(probe->terminateCalls, 0);
  EXPECT_EQ(component->terminate(), kResultOk);
  EXPECT_EQ(probe->terminateCalls, 1);
  EXPECT_EQ(context.ForeignRefs(), 0u);
  probe->release();
}

}  // namespace
