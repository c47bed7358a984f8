// The instance through Ardour's call sequence, and the host interfaces it takes and gives back.
#include "framework/vst3/channel_context.h"
#include "framework/vst3/gain_reduction.h"
#include "framework/vst3/midi_mapping.h"
#include "framework/vst3/units.h"
#include "tests/testplugin/test_gain_fixture.h"

namespace testgain_host {
namespace {

TEST_F(TestGainHost, AnswersOneObjectForEverySingleComponentInterface) {
  auto instance = MakeInstance();
  ASSERT_NE(instance, nullptr);
  // The reference identity. Each interface found below is queried for FUnknown again and must give
  // this same object.
  auto identity = vst3::Ref<FUnknown>::Query(instance->Component());
  for (const Uid& iid : {IComponent::iid, IAudioProcessor::iid, IEditController::iid, IConnectionPoint::iid,
                         IUnitInfo::iid, IPluginBase::iid, IMidiMapping::iid, ChannelContext::IInfoListener::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(instance->Controller()->queryInterface(iid.data(), &obj), kResultOk) << vst3::UidToString(iid);
    // Adopt takes over the reference that queryInterface added, so it is released at the end of
    // each pass.
    auto held = vst3::Ref<FUnknown>::Adopt(static_cast<FUnknown*>(obj));
    // Every interface leads back to the one identity.
    EXPECT_EQ(vst3::Ref<FUnknown>::Query(held.get()).get(), identity.get());
  }
  // What a simple effect declines (Ardour asks for all of these and carries on).
  for (const Uid& iid : {IEditController2::iid, kEditControllerHostEditingIid, Presonus::IGainReductionInfo::iid,
                         Presonus::kContextInfoHandlerIid}) {
    // The sentinel proves that a refusal also writes null into obj.
    void* obj = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(instance->Component()->queryInterface(iid.data(), &obj), kNoInterface) << vst3::UidToString(iid);
    EXPECT_EQ(obj, nullptr);
  }
}

// Counts the references the instance holds on the host context and the component handler, plus the
// timers on the run loop. Repeated calls must change none of these counts, and teardown must
// return all of them.
TEST_F(TestGainHost, RepeatedInitializeAndTerminateGiveEveryHostReferenceBack) {
  context.OfferRunLoop(&loop);
  {
    auto instance = MakeInstance();
    ASSERT_NE(instance, nullptr);
    // Snapshots taken just after set-up. The calls below are compared against them.
    const uint32 contextRefs = context.ForeignRefs();
    const uint32 handlerRefs = handler.ForeignRefs();
    EXPECT_GT(contextRefs, 0u);
    EXPECT_GT(handlerRefs, 0u);
    EXPECT_EQ(loop.TimerCount(), 1u);
    // A further initialize/terminate pair neither takes nor drops anything.
    EXPECT_EQ(instance->Component()->initialize(context.Unknown()), kResultOk);
    EXPECT_EQ(instance->Controller()->terminate(), kResultOk);
    EXPECT_EQ(context.ForeignRefs(), contextRefs);
    EXPECT_EQ(loop.TimerCount(), 1u);
    // Clearing the handler must drop every reference to it. Setting the same handler twice must
    // leave the count as it was after one set.
    EXPECT_EQ(instance->Controller()->setComponentHandler(nullptr), kResultOk);
    EXPECT_EQ(handler.ForeignRefs(), 0u);
    EXPECT_EQ(instance->Controller()->setComponentHandler(&handler), kResultOk);
    EXPECT_EQ(instance->Controller()->setComponentHandler(&handler), kResultOk);
    EXPECT_EQ(handler.ForeignRefs(), handlerRefs);
    // Starting processing makes the teardown at the end of the scope pass through its stop step as
    // well.
    EXPECT_EQ(instance->Start(DefaultSetup()), kResultOk);
    // Destruction runs Ardour's teardown: stop, handler cleared, terminate twice, release.
  }
  // After destruction every count is zero again: nothing of the host is still held, and the timer
  // is gone.
  EXPECT_EQ(context.ForeignRefs(), 0u);
  EXPECT_EQ(handler.ForeignRefs(), 0u);
  EXPECT_EQ(loop.TimerCount(), 0u);
  EXPECT_EQ(loop.ForeignRefs(), 0u);
}

// Uses a bare component straight from the factory, without the fixture's set-up. Terminate before
// initialize, and twice after it, must all succeed and leave no reference on the context.
TEST_F(TestGainHost, ExtraTerminateAndUninitialisedCallsAreHarmless) {
  void* obj = nullptr;
  ASSERT_EQ(module->Factory()->createInstance(kCid.data(), IComponent::iid.data(), &obj), kResultOk);
  auto component = vst3::Ref<IComponent>::Adopt(static_cast<IComponent*>(obj));
  EXPECT_EQ(component->terminate(), kResultOk);
  EXPECT_EQ(component->initialize(context.Unknown()), kResultOk);
  EXPECT_EQ(component->terminate(), kResultOk);
  EXPECT_EQ(component->terminate(), kResultOk);
  EXPECT_EQ(context.ForeignRefs(), 0u);
  // Component and controller are one object, as the first test shows, and this call answers
  // kNotImplemented even for a null pointer.
  EXPECT_EQ(component->getControllerClassId(nullptr), kNotImplemented);
}

// Expects one audio bus each way, no event buses, a stereo default-active main output, and one
// root unit with no program list.
TEST_F(TestGainHost, BusesAndTheRootUnit) {
  auto instance = MakeInstance();
  ASSERT_NE(instance, nullptr);
  IComponent* c = instance->Component();
  EXPECT_EQ(c->getBusCount(kAudio, kInput), 1);
  EXPECT_EQ(c->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(c->getBusCount(kEvent, kInput), 0);
  EXPECT_EQ(c->getBusCount(kEvent, kOutput), 0);
  BusInfo bus{};
  ASSERT_EQ(c->getBusInfo(kAudio, kOutput, 0, &bus), kResultOk);
  EXPECT_EQ(bus.channelCount, 2);
  EXPECT_EQ(bus.busType, kMain);
  EXPECT_EQ(bus.flags, BusInfo::kDefaultActive);
  EXPECT_EQ(Text(bus.name), "Output");
  // Output bus 1 is past the only bus, event buses do not exist, and input bus 3 is out of range,
  // so each call is refused.
  EXPECT_EQ(c->getBusInfo(kAudio, kOutput, 1, &bus), kInvalidArgument);
  EXPECT_EQ(c->getBusInfo(kEvent, kInput, 0, &bus), kInvalidArgument);
  EXPECT_EQ(c->activateBus(kAudio, kInput, 3, 1), kInvalidArgument);

  auto units = vst3::Ref<IUnitInfo>::Query(c);
  ASSERT_TRUE(units);
  EXPECT_EQ(units->getUnitCount(), 1);
  UnitInfo unit{};
  ASSERT_EQ(units->getUnitInfo(0, &unit), kResultOk);
  EXPECT_EQ(unit.id, kRootUnitId);
  EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
  EXPECT_EQ(unit.programListId, kNoProgramListId);
  EXPECT_EQ(units->getProgramListCount(), 0);
  EXPECT_EQ(units->getUnitInfo(1, &unit), kInvalidArgument);
}

TEST_F(TestGainHost, NoMidiControllerIsMapped) {
  auto instance = MakeInstance();
  ASSERT_NE(instance, nullptr);
  auto mapping = vst3::Ref<IMidiMapping>::Query(instance->Controller());
  ASSERT_TRUE(mapping);
  // Every controller number, the extremes 0 and 127 included, answers kResultFalse and writes
  // kNoParamId.
  for (int16 cc : {0, 1, 7, 64, 127}) {
    ParamID id = 0;
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, cc, &id), kResultFalse) << cc;
    EXPECT_EQ(id, kNoParamId);
  }
  // A null output pointer gives the same kResultFalse rather than an error.
  EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 7, nullptr), kResultFalse);
}

TEST_F(TestGainHost, NoEditorViewWithoutAGraphicsLayer) {
  auto instance = MakeInstance();
  ASSERT_NE(instance, nullptr);
  // No view is made for a named editor or for a null name.
  EXPECT_EQ(instance->Controller()->createView("editor"), nullptr);
  EXPECT_EQ(instance->Controller()->createView(nullptr), nullptr);
}

}  // namespace
}  // namespace testgain_host
