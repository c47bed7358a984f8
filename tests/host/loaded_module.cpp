/*
 * Loads a Linux bundle's shared library, checks for its three exported entry points, calls
 * ModuleEntry and keeps the first factory; the destructor undoes these steps in reverse. A failed
 * Load returns null, and the partly built module's destructor closes whatever was opened.
 */
#include "tests/host/loaded_module.h"

#include <dlfcn.h>

namespace vst3::testhost {

namespace {

using GetFactoryFn = Steinberg::IPluginFactory* (*)();
using EntryFn = bool (*)(void*);
using ExitFn = bool (*)();

}  // namespace

std::unique_ptr<LoadedModule> LoadedModule::Load(const std::filesystem::path& bundle, std::string* error) {
  auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return std::unique_ptr<LoadedModule>();
  };
  const std::string name = bundle.stem().string();
  if (bundle.extension() != ".vst3") return fail("not a .vst3 bundle: " + bundle.string());
  // For the bundle /x/Gain.vst3 the library is /x/Gain.vst3/Contents/x86_64-linux/Gain.so.
  const std::filesystem::path library = bundle / "Contents" / "x86_64-linux" / (name + ".so");
  if (!std::filesystem::is_regular_file(library)) return fail("no library at " + library.string());

  std::unique_ptr<LoadedModule> module(new LoadedModule);
  module->mLibraryPath = library;
  // RTLD_NOW resolves every symbol at load, so an unresolved import fails here rather than at a
  // later call; RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
  module->mHandle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module->mHandle == nullptr) return fail(std::string("dlopen failed: ") + dlerror());

  auto entry = reinterpret_cast<EntryFn>(module->Symbol("ModuleEntry"));
  auto getFactory = reinterpret_cast<GetFactoryFn>(module->Symbol("GetPluginFactory"));
  // ModuleExit is only checked for here; it is looked up again at unload.
  if (entry == nullptr || getFactory == nullptr || module->Symbol("ModuleExit") == nullptr)
    return fail("missing ModuleEntry, ModuleExit or GetPluginFactory");
  if (!entry(module->mHandle)) return fail("ModuleEntry returned false");
  module->mFactory = Ref<Steinberg::IPluginFactory>::Adopt(getFactory());
  if (!module->mFactory) return fail("GetPluginFactory returned null");
  return module;
}

LoadedModule::~LoadedModule() {
  if (mHandle == nullptr) return;
  // A factory is held only when ModuleEntry succeeded and GetPluginFactory returned one, so
  // ModuleExit is called only then, and only after the factory reference is dropped.
  const bool entered = static_cast<bool>(mFactory);
  mFactory.Reset();
  if (entered) {
    if (auto exit = reinterpret_cast<ExitFn>(Symbol("ModuleExit"))) exit();
  }
  dlclose(mHandle);
}

Ref<Steinberg::IPluginFactory> LoadedModule::AcquireFactory() const {
  auto getFactory = reinterpret_cast<GetFactoryFn>(Symbol("GetPluginFactory"));
  // A missing symbol yields an empty Ref instead of a call through a null pointer.
  return Ref<Steinberg::IPluginFactory>::Adopt(getFactory != nullptr ? getFactory() : nullptr);
}

void* LoadedModule::Symbol(const char* name) const { return mHandle != nullptr ? dlsym(mHandle, name) : nullptr; }

}  // namespace vst3::testhost
