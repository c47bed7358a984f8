#pragma once
// The module's one factory and its entry bookkeeping. A module (the plug-in, the test plug-in)
// only defines DescribeModule; framework/vst3/module_exports.cpp turns it into the exports.

#include "framework/vst3/class_factory.h"
#include "framework/vst3/ref.h"

namespace vst3 {

// Defined by each module: its factory data and classes. Called under the factory lock, once per
// factory creation.
FactoryDescription DescribeModule();

// [any] The first call creates the factory from describe(); later calls add a reference to
// the same factory. Its last release forgets it, so the next call creates a new one. The caller
// owns one reference; null when creation failed.
Steinberg::IPluginFactory* AcquireModuleFactory(FactoryDescription (*describe)());

// Asks the host context of the current module factory for iid (kNoInterface without one).
Steinberg::tresult QueryFactoryHostContext(const Steinberg::Uid& iid, void** obj);
template <class I>
Ref<I> QueryFactoryHostContext() {
  void* obj = nullptr;
  if (QueryFactoryHostContext(I::iid, &obj) != Steinberg::kResultOk) return {};
  return Ref<I>::Adopt(static_cast<I*>(obj));
}

// Entry and exit of the loaded module, counted so that nested entries balance.
bool EnterModule(void* handle);
bool ExitModule();
// The handle the host passed to the first entry (its dlopen handle), or null.
void* ModuleHandle();

}  // namespace vst3
