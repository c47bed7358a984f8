// The test plug-in's factory data.
#include "framework/vst3/module.h"
#include "tests/testplugin/module/test_gain.h"

// Fills the factory data the framework reads: one class with the plug-in's identifier, flags,
// versions and Create as its constructor. No class vendor is set, so the factory's vendor applies.
vst3::FactoryDescription vst3::DescribeModule() {
  FactoryDescription factory;
  factory.vendor = "Halvorsk";
  factory.url = "https://halvorsk.example";
  factory.email = "";
  ClassDescription gain;
  gain.cid = testgain::kTestGainUid;
  gain.name = "Ulvaren Test Gain";
  gain.classFlags = Steinberg::kSimpleModeSupported;
  gain.subCategories = "Fx|Tools";
  gain.version = "0.4.11";
  gain.sdkVersion = "VST 3.8.1";
  gain.create = &testgain::TestGain::Create;
  factory.classes.push_back(gain);
  return factory;
}
