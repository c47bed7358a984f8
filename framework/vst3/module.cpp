#include "framework/vst3/module.h"

#include <mutex>

#include "framework/vst3/guard.h"

namespace vst3 {
namespace {

using namespace Steinberg;

// Guards gFactory: GetPluginFactory may be called from several host threads at once.
std::mutex gFactoryLock;
ClassFactory* gFactory = nullptr;

std::mutex gEntryLock;
int gEntryCount = 0;
void* gHandle = nullptr;

void ForgetFactory(ClassFactory* factory) {
  std::lock_guard lock(gFactoryLock);
  if (gFactory == factory) gFactory = nullptr;
}

// A reference to the current factory, or empty when none is alive.
Ref<ClassFactory> CurrentFactory() {
  std::lock_guard lock(gFactoryLock);
  if (gFactory != nullptr && gFactory->TryAddRef()) return Ref<ClassFactory>::Adopt(gFactory);
  return {};
}

}  // namespace

IPluginFactory* AcquireModuleFactory(FactoryDescription (*describe)()) {
  try {
    std::lock_guard lock(gFactoryLock);
    // A factory whose count already reached 0 is being deleted; it is replaced, not revived.
    if (gFactory != nullptr && gFactory->TryAddRef()) return gFactory;
    gFactory = new ClassFactory(describe(), &ForgetFactory);
    return gFactory;
  } catch (...) {
    return nullptr;
  }
}

tresult QueryFactoryHostContext(const Uid& iid, void** obj) {
  return Guarded([&] {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    Ref<ClassFactory> factory = CurrentFactory();
    return factory ? factory->QueryHostContext(iid, obj) : kNoInterface;
  });
}

bool EnterModule(void* handle) {
  std::lock_guard lock(gEntryLock);
  if (gEntryCount++ == 0) gHandle = handle;
  return true;
}

bool ExitModule() {
  std::lock_guard lock(gEntryLock);
  if (gEntryCount == 0) return false;
  if (--gEntryCount == 0) gHandle = nullptr;
  return true;
}

void* ModuleHandle() {
  std::lock_guard lock(gEntryLock);
  return gHandle;
}

}  // namespace vst3
