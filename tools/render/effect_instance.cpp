/*
 * Brings up one effect from a plug-in factory and drives it through its life cycle. The
 * constructor picks the first class in the "Audio Module Class" category, creates it as a
 * component, initializes the component and then its controller, sets the handler and queries the
 * processor. Start sets up processing, buses, activation and processing in that order. Stop and
 * TearDown undo these steps in reverse, and flags record how far each step got so that a partly
 * built instance is undone only that far.
 */
#include "tools/render/effect_instance.h"

#include <cstdio>
#include <cstring>

#include "tools/tool_failure.h"

namespace ulvaren::tools {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr char kAudioEffectCategory[] = "Audio Module Class";

// Fixed-size info fields need not end in a null, so strnlen caps the read at the field's capacity.
std::string FieldText(const char* field, std::size_t capacity) { return {field, strnlen(field, capacity)}; }

std::string ChannelsText(SpeakerArrangement arrangement) {
  // Any arrangement other than mono reads as stereo.
  return arrangement == SpeakerArr::kMono ? "mono" : "stereo";
}

}  // namespace

EffectInstance::EffectInstance(IPluginFactory* factory, FUnknown* context, IComponentHandler* handler) {
  PClassInfo chosen{};
  bool found = false;
  const int32 count = factory->countClasses();
  // The loop stops at the first matching class, and classes whose info cannot be read are skipped.
  for (int32 i = 0; i < count && !found; ++i) {
    PClassInfo info{};
    if (factory->getClassInfo(i, &info) != kResultOk) continue;
    if (FieldText(info.category, sizeof info.category) == kAudioEffectCategory) {
      chosen = info;
      found = true;
    }
  }
  if (!found) FailInput("the module offers no audio effect class");
  mClassName = FieldText(chosen.name, sizeof chosen.name);

  void* obj = nullptr;
  if (factory->createInstance(chosen.cid, IComponent::iid.data(), &obj) != kResultOk || obj == nullptr)
    FailInput("the plug-in class \"" + mClassName + "\" could not be created");
  mComponent = vst3::Ref<IComponent>::Adopt(static_cast<IComponent*>(obj));

  // Every failure after creation goes through TearDown first, because FailInput throws out of the
  // constructor and a destructor never runs for an object whose constructor threw.
  auto fail = [&](const std::string& why) {
    TearDown();
    FailInput("the plug-in \"" + mClassName + "\" " + why);
  };
  if (mComponent->initialize(context) != kResultOk) fail("failed to initialize");
  // The value is 1 after the component is initialized and 2 after the controller, so TearDown
  // terminates exactly what was initialized.
  mInitialized = 1;
  mController = vst3::Ref<IEditController>::Query(mComponent.get());
  if (!mController) fail("has no edit controller on its component (separate controllers are not supported)");
  if (mController->initialize(context) != kResultOk) fail("failed to initialize its controller");
  mInitialized = 2;
  if (mController->setComponentHandler(handler) != kResultOk) fail("refused the component handler");
  mProcessor = vst3::Ref<IAudioProcessor>::Query(mComponent.get());
  if (!mProcessor) fail("is not an audio processor");
}

EffectInstance::~EffectInstance() { TearDown(); }

void EffectInstance::Start(const ProcessSetup& setup, SpeakerArrangement arrangement) {
  ProcessSetup wanted = setup;
  if (mProcessor->setupProcessing(&wanted) != kResultOk) {
    char text[160];
    std::snprintf(text, sizeof text, "does not process audio at %.0f Hz in blocks of %d samples", setup.sampleRate,
                  setup.maxSamplesPerBlock);
    FailInput("the plug-in \"" + mClassName + "\" " + text);
  }
  // The checks short-circuit, so buses are switched on only when both an input and an output audio
  // bus exist, and only bus 0 on each side.
  const bool bussesOn = mComponent->getBusCount(kAudio, kInput) > 0 && mComponent->getBusCount(kAudio, kOutput) > 0 &&
                        mComponent->activateBus(kAudio, kInput, 0, 1) == kResultOk &&
                        mComponent->activateBus(kAudio, kOutput, 0, 1) == kResultOk;
  SpeakerArrangement in = arrangement;
  SpeakerArrangement out = arrangement;
  if (!bussesOn || mProcessor->setBusArrangements(&in, 1, &out, 1) != kResultTrue)
    FailInput("the plug-in \"" + mClassName + "\" does not take " + ChannelsText(arrangement) + " in and " +
              ChannelsText(arrangement) + " out");
  if (mComponent->setActive(1) != kResultOk) FailInput("the plug-in \"" + mClassName + "\" failed to activate");
  mActive = true;
  // Plug-ins with nothing to do here may answer kNotImplemented.
  const tresult processing = mProcessor->setProcessing(1);
  if (processing != kResultOk && processing != kNotImplemented)
    FailInput("the plug-in \"" + mClassName + "\" failed to start processing");
  mProcessing = true;
}

void EffectInstance::Stop() {
  // The flags make Stop safe to repeat, so TearDown can call it even after an explicit Stop.
  if (mProcessing) mProcessor->setProcessing(0);
  mProcessing = false;
  if (mActive) mComponent->setActive(0);
  mActive = false;
}

void EffectInstance::TearDown() {
  Stop();
  // This reverses the constructor: the processor reference is dropped and the handler detached,
  // then the controller and then the component are terminated.
  mProcessor.Reset();
  if (mController) mController->setComponentHandler(nullptr);
  if (mInitialized == 2) mController->terminate();
  mController.Reset();
  if (mInitialized >= 1) mComponent->terminate();
  mInitialized = 0;
  mComponent.Reset();
}

}  // namespace ulvaren::tools
