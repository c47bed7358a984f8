/*
 * Loads a bundle as a Linux host does and keeps the library handle, the entered state and the
 * factory alive together. The constructor checks the bundle layout before dlopen, then looks up
 * the three entry symbols, calls ModuleEntry and takes the factory. Each failure after dlopen goes
 * through Unload, because a throwing constructor never reaches the destructor.
 */
#include "tools/render/plugin_module.h"

#include <dlfcn.h>

#include <string>

#include "tools/tool_failure.h"

namespace ulvaren::tools {

namespace {

using GetFactoryFunction = Steinberg::IPluginFactory* (*)();
using EntryFunction = bool (*)(void*);
using ExitFunction = bool (*)();

}  // namespace

PluginModule::PluginModule(const std::filesystem::path& bundle) : mBundle(bundle) {
  const std::string shown = bundle.string();
  std::error_code ec;
  if (!std::filesystem::exists(bundle, ec)) FailInput("no plug-in at " + shown);
  if (bundle.extension() != ".vst3" || !std::filesystem::is_directory(bundle, ec))
    FailInput(shown + " is not a VST 3 bundle (a folder NAME.vst3)");
  const std::filesystem::path library =
      bundle / "Contents" / "x86_64-linux" / (bundle.stem().string() + ".so");
  if (!std::filesystem::is_regular_file(library, ec))
    FailInput("the bundle " + shown + " holds no " + library.lexically_relative(bundle).string());

  // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here. RTLD_LOCAL keeps
  // the module's symbols out of the global namespace.
  mHandle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (mHandle == nullptr) FailInput("cannot load " + library.string() + ": " + dlerror());

  auto entry = reinterpret_cast<EntryFunction>(Symbol("ModuleEntry"));
  auto getFactory = reinterpret_cast<GetFactoryFunction>(Symbol("GetPluginFactory"));
  if (entry == nullptr || getFactory == nullptr || Symbol("ModuleExit") == nullptr) {
    Unload();
    FailInput(library.string() + " is not a VST 3 module (it lacks GetPluginFactory, ModuleEntry or ModuleExit)");
  }
  if (!entry(mHandle)) {
    Unload();
    FailInput("the module " + library.string() + " refused to start (ModuleEntry)");
  }
  mEntered = true;
  mFactory = vst3::Ref<Steinberg::IPluginFactory>::Adopt(getFactory());
  if (!mFactory) {
    Unload();
    FailInput("the module " + library.string() + " gave no factory");
  }
}

PluginModule::~PluginModule() { Unload(); }

void* PluginModule::Symbol(const char* name) const { return dlsym(mHandle, name); }

void PluginModule::Unload() {
  if (mHandle == nullptr) return;
  // The factory reference is dropped before ModuleExit, and ModuleExit runs only if ModuleEntry
  // succeeded.
  mFactory.Reset();
  if (mEntered) {
    if (auto exit = reinterpret_cast<ExitFunction>(Symbol("ModuleExit"))) exit();
  }
  mEntered = false;
  dlclose(mHandle);
  mHandle = nullptr;
}

}  // namespace ulvaren::tools
