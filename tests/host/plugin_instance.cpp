/*
 * Builds an instance step by step, recording in mInitialized how far initialization got, so the
 * destructor, which also runs when Create fails part way, terminates only what was initialized.
 * Start and Stop bracket processing, and mStarted lets Stop and the destructor skip a stop that is
 * not needed.
 */
#include "tests/host/plugin_instance.h"

namespace vst3::testhost {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::unique_ptr<PluginInstance> PluginInstance::Create(IPluginFactory* factory, const Uid& cid, FUnknown* context,
                                                       IComponentHandler* handler, std::string* error) {
  auto fail = [&](const char* why) {
    if (error != nullptr) *error = why;
    return std::unique_ptr<PluginInstance>();
  };
  if (factory == nullptr) return fail("no factory");
  std::unique_ptr<PluginInstance> p(new PluginInstance);
  void* obj = nullptr;
  // A kResultOk that leaves the object null is treated as a refusal too.
  if (factory->createInstance(cid.data(), IComponent::iid.data(), &obj) != kResultOk || obj == nullptr)
    return fail("createInstance refused");
  p->mComponent = Ref<IComponent>::Adopt(static_cast<IComponent*>(obj));
  if (p->mComponent->initialize(context) != kResultOk) return fail("component initialize failed");
  // 1 means the component is initialized; 2 means the controller is as well.
  p->mInitialized = 1;
  // The controller is obtained by querying the component itself, not made by the factory.
  p->mController = Ref<IEditController>::Query(p->mComponent.get());
  if (!p->mController) return fail("the component offers no IEditController");
  if (p->mController->initialize(context) != kResultOk) return fail("controller initialize failed");
  p->mInitialized = 2;
  if (p->mController->setComponentHandler(handler) != kResultOk) return fail("setComponentHandler failed");
  p->mProcessor = Ref<IAudioProcessor>::Query(p->mComponent.get());
  if (!p->mProcessor) return fail("the component offers no IAudioProcessor");
  return p;
}

PluginInstance::~PluginInstance() {
  // Processing stops before the handler is cleared and before terminate, and the controller is
  // terminated before the component.
  Stop();
  mProcessor.Reset();
  if (mController) mController->setComponentHandler(nullptr);
  if (mInitialized == 2) mController->terminate();
  mController.Reset();
  if (mInitialized >= 1) mComponent->terminate();
  mComponent.Reset();
}

tresult PluginInstance::Start(const ProcessSetup& setup, SpeakerArrangement input, SpeakerArrangement output) {
  ProcessSetup s = setup;
  tresult r = mProcessor->setupProcessing(&s);
  // The first failing step's result is returned and later steps are skipped, so mStarted stays
  // false and Stop then does nothing.
  if (r != kResultOk) return r;
  if ((r = mComponent->activateBus(kAudio, kInput, 0, 1)) != kResultOk) return r;
  if ((r = mComponent->activateBus(kAudio, kOutput, 0, 1)) != kResultOk) return r;
  if ((r = mProcessor->setBusArrangements(&input, 1, &output, 1)) != kResultTrue) return r;
  if ((r = mComponent->setActive(1)) != kResultOk) return r;
  if ((r = mProcessor->setProcessing(1)) != kResultOk) return r;
  mStarted = true;
  return kResultOk;
}

void PluginInstance::Stop() {
  if (!mStarted) return;
  mProcessor->setProcessing(0);
  mComponent->setActive(0);
  mStarted = false;
}

}  // namespace vst3::testhost
