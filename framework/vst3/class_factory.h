#pragma once
// The module's factory, built from plain class data and one create function per class. All
// three factory levels are answered. [any]

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "framework/vst3/factory.h"
#include "framework/vst3/ref.h"

namespace vst3 {

// Makes one new object with one reference (for the caller), or null when no storage was had.
using CreateFunction = Steinberg::FUnknown* (*)(void* context);

inline constexpr char kAudioEffectCategory[] = "Audio Module Class";

struct ClassDescription {
  Steinberg::Uid cid{};
  std::string name;
  std::string category = kAudioEffectCategory;
  Steinberg::int32 cardinality = Steinberg::PClassInfo::kManyInstances;
  Steinberg::uint32 classFlags = 0;
  std::string subCategories;
  // Empty: the factory's vendor applies.
  std::string vendor;
  std::string version;
  std::string sdkVersion;
  CreateFunction create = nullptr;
  void* createContext = nullptr;
};

struct FactoryDescription {
  std::string vendor;
  std::string url;
  std::string email;
  Steinberg::int32 flags = Steinberg::PFactoryInfo::kUnicode;
  std::vector<ClassDescription> classes;
};

class ClassFactory final : public Steinberg::IPluginFactory3 {
 public:
  // Called once the count has reached 0, just before the factory deletes itself.
  using LastReleaseHook = void (*)(ClassFactory*);

  // Starts with one reference, for the caller.
  explicit ClassFactory(FactoryDescription description, LastReleaseHook onLastRelease = nullptr);
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

  // Adds a reference unless the count has already reached 0.
  bool TryAddRef();
  // Asks the host context given through setHostContext for iid; kNoInterface when there is none.
  Steinberg::tresult QueryHostContext(const Steinberg::Uid& iid, void** obj);

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;
  Steinberg::tresult getFactoryInfo(Steinberg::PFactoryInfo* info) override;
  Steinberg::int32 countClasses() override;
  Steinberg::tresult getClassInfo(Steinberg::int32 index, Steinberg::PClassInfo* info) override;
  Steinberg::tresult createInstance(Steinberg::FIDString cid, Steinberg::FIDString iid, void** obj) override;
  Steinberg::tresult getClassInfo2(Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
  Steinberg::tresult getClassInfoUnicode(Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
  Steinberg::tresult setHostContext(Steinberg::FUnknown* context) override;

 private:
  ~ClassFactory();
  const ClassDescription* Find(Steinberg::int32 index) const;
  const std::string& VendorOf(const ClassDescription& c) const;

  const FactoryDescription mDescription;
  const LastReleaseHook mOnLastRelease;
  std::atomic<Steinberg::uint32> mRefCount{1};
  // Guards mHostContext: the host may set it while other threads create instances.
  std::mutex mContextLock;
  Ref<Steinberg::FUnknown> mHostContext;
};

}  // namespace vst3
