#pragma once
// A VST 3 bundle loaded the way Linux hosts load one: dlopen of
// NAME.vst3/Contents/x86_64-linux/NAME.so, ModuleEntry with the library handle, GetPluginFactory.
// The destructor undoes it in reverse: the factory's reference, ModuleExit, dlclose.

#include <filesystem>

#include "framework/vst3/factory.h"
#include "framework/vst3/ref.h"

namespace ulvaren::tools {

class PluginModule {
 public:
  // Throws ToolFailure (bad input) naming what is wrong with the bundle.
  explicit PluginModule(const std::filesystem::path& bundle);
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;
  ~PluginModule();

  Steinberg::IPluginFactory* Factory() const { return mFactory.get(); }
  const std::filesystem::path& Bundle() const { return mBundle; }

 private:
  void* Symbol(const char* name) const;
  void Unload();

  std::filesystem::path mBundle;
  void* mHandle = nullptr;
  bool mEntered = false;
  vst3::Ref<Steinberg::IPluginFactory> mFactory;
};

}  // namespace ulvaren::tools
