// The module's exported entry points, the only symbols a bundle makes visible. Linked into each
// bundle (cmake/UlvarenVst3Bundle.cmake pulls this object out of the library).
#include "framework/vst3/module.h"

#define ULVAREN_VST3_EXPORT extern "C" __attribute__((visibility("default")))

ULVAREN_VST3_EXPORT Steinberg::IPluginFactory* GetPluginFactory() {
  return vst3::AcquireModuleFactory(&vst3::DescribeModule);
}

// Linux: called with the module's dlopen handle right after loading, before GetPluginFactory.
ULVAREN_VST3_EXPORT bool ModuleEntry(void* handle) { return vst3::EnterModule(handle); }

// Linux: called last, after the factory's final release.
ULVAREN_VST3_EXPORT bool ModuleExit() { return vst3::ExitModule(); }

// The Windows names of the same pair, kept so the module exports one set everywhere.
ULVAREN_VST3_EXPORT bool InitDll() { return vst3::EnterModule(nullptr); }
ULVAREN_VST3_EXPORT bool ExitDll() { return vst3::ExitModule(); }
