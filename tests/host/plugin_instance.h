#pragma once
// One plug-in instance driven the way Ardour 7 drives a single-component effect: create as
// IComponent, initialize, ask the component for the controller and initialize that too, set
// the component handler; tear down in Ardour's order.

#include <memory>
#include <string>

#include "framework/vst3/audio_processor.h"
#include "framework/vst3/component.h"
#include "framework/vst3/edit_controller.h"
#include "framework/vst3/factory.h"
#include "framework/vst3/ref.h"

namespace vst3::testhost {

class PluginInstance {
 public:
  // Null on failure, with the failing step in *error. context and handler may be null.
  static std::unique_ptr<PluginInstance> Create(Steinberg::IPluginFactory* factory, const Steinberg::Uid& cid,
                                                Steinberg::FUnknown* context, Steinberg::Vst::IComponentHandler* handler,
                                                std::string* error);
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;
  // Stops processing if started, then: setComponentHandler(null), terminate twice, release.
  ~PluginInstance();

  Steinberg::Vst::IComponent* Component() const { return mComponent.get(); }
  Steinberg::Vst::IAudioProcessor* Processor() const { return mProcessor.get(); }
  Steinberg::Vst::IEditController* Controller() const { return mController.get(); }

  // setupProcessing, activateBus on the main buses, setBusArrangements, setActive(1),
  // setProcessing(1). kResultOk, or the first step's failure.
  Steinberg::tresult Start(const Steinberg::Vst::ProcessSetup& setup,
                           Steinberg::Vst::SpeakerArrangement input = Steinberg::Vst::SpeakerArr::kStereo,
                           Steinberg::Vst::SpeakerArrangement output = Steinberg::Vst::SpeakerArr::kStereo);
  // setProcessing(0), setActive(0).
  void Stop();

 private:
  PluginInstance() = default;

  Ref<Steinberg::Vst::IComponent> mComponent;
  Ref<Steinberg::Vst::IAudioProcessor> mProcessor;
  Ref<Steinberg::Vst::IEditController> mController;
  int mInitialized = 0;
  bool mStarted = false;
};

// The set-up Ardour sent: realtime, 32-bit, 1024 samples, 48 kHz.
inline Steinberg::Vst::ProcessSetup DefaultSetup(int32_t sampleSize = Steinberg::Vst::kSample32) {
  return {Steinberg::Vst::kRealtime, sampleSize, 1024, 48000.0};
}

}  // namespace vst3::testhost
