// A module whose one audio effect class never comes into being: its create function has no
// object to give.
#include "framework/vst3/module.h"

namespace {

Steinberg::FUnknown* CreateNothing(void* /*context*/) { return nullptr; }

}  // namespace

vst3::FactoryDescription vst3::DescribeModule() {
  FactoryDescription factory;
  factory.vendor = "Halvorsk";
  ClassDescription refusing;
  refusing.cid = Steinberg::MakeUid(0x7E57A11D, 0x52454E44, 0x486C766B, 0x4E4F4E45);
  refusing.name = "Ulvaren Render Refusing";
  refusing.version = "0.4.11";
  refusing.sdkVersion = "VST 3.8.1";
  refusing.create = &CreateNothing;
  factory.classes.push_back(refusing);
  return factory;
}
