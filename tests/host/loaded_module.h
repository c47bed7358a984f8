#pragma once
// A bundle loaded as a Linux host loads it: dlopen of NAME.vst3/Contents/x86_64-linux/NAME.so,
// ModuleEntry with the library handle, then GetPluginFactory. Unloads in the reverse order.

#include <filesystem>
#include <memory>
#include <string>

#include "framework/vst3/factory.h"
#include "framework/vst3/ref.h"

namespace vst3::testhost {

class LoadedModule {
 public:
  // Null on failure, with the reason in *error.
  static std::unique_ptr<LoadedModule> Load(const std::filesystem::path& bundle, std::string* error);
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  // Releases the factory, calls ModuleExit, closes the library.
  ~LoadedModule();

  // The factory from the first GetPluginFactory call (the module's reference stays here).
  Steinberg::IPluginFactory* Factory() const { return mFactory.get(); }
  // Calls GetPluginFactory again: the caller owns the new reference.
  Ref<Steinberg::IPluginFactory> AcquireFactory() const;
  // A symbol of the library's dynamic table, or null when it is not exported.
  void* Symbol(const char* name) const;
  const std::filesystem::path& LibraryPath() const { return mLibraryPath; }

 private:
  LoadedModule() = default;

  void* mHandle = nullptr;
  std::filesystem::path mLibraryPath;
  Ref<Steinberg::IPluginFactory> mFactory;
};

}  // namespace vst3::testhost
