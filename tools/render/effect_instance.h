#pragma once
// One instance of the module's first audio effect class, made and driven as Linux hosts drive a
// single-component effect: create as IComponent, initialize, ask the component for its edit
// controller and initialize that as well, set the component handler. The destructor stops
// processing and tears down in the reverse order. Everything runs on the calling thread, which
// is the main thread and, while rendering offline, the audio thread as well.

#include <string>

#include "framework/vst3/audio_processor.h"
#include "framework/vst3/component.h"
#include "framework/vst3/edit_controller.h"
#include "framework/vst3/factory.h"
#include "framework/vst3/ref.h"

namespace ulvaren::tools {

class EffectInstance {
 public:
  // Throws ToolFailure (bad input) when the module has no audio effect class or the class will
  // not come up.
  EffectInstance(Steinberg::IPluginFactory* factory, Steinberg::FUnknown* context,
                 Steinberg::Vst::IComponentHandler* handler);
  EffectInstance(const EffectInstance&) = delete;
  EffectInstance& operator=(const EffectInstance&) = delete;
  ~EffectInstance();

  const std::string& ClassName() const { return mClassName; }
  Steinberg::Vst::IComponent* Component() const { return mComponent.get(); }
  Steinberg::Vst::IAudioProcessor* Processor() const { return mProcessor.get(); }
  Steinberg::Vst::IEditController* Controller() const { return mController.get(); }

  // setupProcessing, the main buses on with `arrangement` on both sides, setActive(1),
  // setProcessing(1). Throws ToolFailure (bad input) naming the step the plug-in refused.
  void Start(const Steinberg::Vst::ProcessSetup& setup, Steinberg::Vst::SpeakerArrangement arrangement);
  // setProcessing(0), setActive(0); nothing when not started.
  void Stop();

 private:
  void TearDown();

  std::string mClassName;
  vst3::Ref<Steinberg::Vst::IComponent> mComponent;
  vst3::Ref<Steinberg::Vst::IAudioProcessor> mProcessor;
  vst3::Ref<Steinberg::Vst::IEditController> mController;
  // How many of component and controller have been initialized (hosts initialize a single
  // component once as each).
  int mInitialized = 0;
  bool mActive = false;
  bool mProcessing = false;
};

}  // namespace ulvaren::tools
