// The module's factory data: the maker and its one class, Ulvaren. Built into the bundle only.
#include "framework/vst3/module.h"
#include "src/plugin/product.h"
#include "src/plugin/ulvaren.h"

namespace {

// The four words of the class id; on Linux in the byte order of the words themselves, so that
// the id's text form, F2AEE70D00DE4F4E486C766B486C556C, is the one it has on Windows.
constexpr Steinberg::Uid kUlvarenUid = Steinberg::MakeUid(0xF2AEE70D, 0x00DE4F4E, 0x486C766B, 0x486C556C);

}  // namespace

vst3::FactoryDescription vst3::DescribeModule() {
  FactoryDescription factory;
  factory.vendor = ulvaren::plugin::kMakerName;
  factory.url = "https://halvorsk.example";
  factory.email = "";
  factory.flags = Steinberg::PFactoryInfo::kUnicode;
  ClassDescription ulvaren;
  ulvaren.cid = kUlvarenUid;
  ulvaren.name = ulvaren::plugin::kProductName;
  ulvaren.category = kAudioEffectCategory;
  ulvaren.cardinality = Steinberg::PClassInfo::kManyInstances;
  ulvaren.classFlags = Steinberg::kSimpleModeSupported;
  ulvaren.subCategories = "Fx|Mastering";
  ulvaren.vendor = "";  // the factory's vendor applies
  ulvaren.version = ulvaren::plugin::kVersionText;
  ulvaren.sdkVersion = "VST 3.8.1";
  ulvaren.create = &MakePlug;
  factory.classes.push_back(ulvaren);
  return factory;
}
