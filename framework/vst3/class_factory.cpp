/*
 * Answers the host's factory queries from a FactoryDescription that stays unchanged for the
 * object's life. Class info at each level is copied field by field from that description.
 * createInstance finds a class by cid, creates it and asks it for the wanted interface. The count
 * starts at 1, and release calls the optional hook and deletes the factory at 0. The host context
 * is stored under mContextLock and copied out as its own reference, so queries on it run without
 * the lock.
 */
#include "framework/vst3/class_factory.h"

#include <cstring>

#include "framework/vst3/guard.h"
#include "framework/vst3/strings.h"

namespace vst3 {

using namespace Steinberg;

ClassFactory::ClassFactory(FactoryDescription description, LastReleaseHook onLastRelease)
    : mDescription(std::move(description)), mOnLastRelease(onLastRelease) {}

ClassFactory::~ClassFactory() = default;

// On failure compare_exchange_weak reloads count and the loop retries; once it reads 0 the factory
// is already being deleted, and no reference is given back.
bool ClassFactory::TryAddRef() {
  uint32 count = mRefCount.load(std::memory_order_relaxed);
  while (count != 0) {
    if (mRefCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) return true;
  }
  return false;
}

tresult ClassFactory::QueryHostContext(const Uid& iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  Ref<FUnknown> context;
  {
    std::lock_guard lock(mContextLock);
    // Copying the reference under the lock keeps the context alive even if setHostContext replaces
    // it while queryInterface runs below.
    context = mHostContext;
  }
  return context ? context->queryInterface(iid.data(), obj) : kNoInterface;
}

tresult ClassFactory::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  // One IPluginFactory3 pointer is handed out for all four accepted iids.
  if (SameUid(iid, FUnknown::iid) || SameUid(iid, IPluginFactory::iid) || SameUid(iid, IPluginFactory2::iid) ||
      SameUid(iid, IPluginFactory3::iid)) {
    addRef();
    *obj = static_cast<IPluginFactory3*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 ClassFactory::addRef() { return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32 ClassFactory::release() {
  // acq_rel on the decrement makes every other holder's writes visible to the thread that ends up
  // deleting.
  const uint32 left = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    // The hook runs while the object is still whole, before delete.
    if (mOnLastRelease != nullptr) mOnLastRelease(this);
    delete this;
  }
  return left;
}

tresult ClassFactory::getFactoryInfo(PFactoryInfo* info) {
  return Guarded([&] {
    if (info == nullptr) return kInvalidArgument;
    *info = {};
    CopyToField(info->vendor, PFactoryInfo::kNameSize, mDescription.vendor);
    CopyToField(info->url, PFactoryInfo::kURLSize, mDescription.url);
    CopyToField(info->email, PFactoryInfo::kEmailSize, mDescription.email);
    info->flags = mDescription.flags;
    return kResultOk;
  });
}

int32 ClassFactory::countClasses() { return static_cast<int32>(mDescription.classes.size()); }


const ClassDescription* ClassFactory::Find(int32 index) const {
  // Negative or past-the-end indexes give null, which the callers answer with kInvalidArgument.
  if (index < 0 || static_cast<std::size_t>(index) >= mDescription.classes.size()) return nullptr;
  return &mDescription.classes[static_cast<std::size_t>(index)];
}

const std::string& ClassFactory::VendorOf(const ClassDescription& c) const {
  // A class whose vendor is empty reports the factory's vendor instead.
  return c.vendor.empty() ? mDescription.vendor : c.vendor;
}

tresult ClassFactory::getClassInfo(int32 index, PClassInfo* info) {
  return Guarded([&] {
    const ClassDescription* c = Find(index);
    if (info == nullptr || c == nullptr) return kInvalidArgument;
    *info = {};
    // The class id is copied as 16 raw bytes.
    std::memcpy(info->cid, c->cid.bytes, 16);
    info->cardinality = c->cardinality;
    CopyToField(info->category, PClassInfo::kCategorySize, c->category);
    CopyToField(info->name, PClassInfo::kNameSize, c->name);
    return kResultOk;
  });
}

// PClassInfo2 and PClassInfoW have the same fields; only the width of the names differs.
template <class Info>
tresult FillClassInfo2(const ClassDescription* c, const std::string& vendor, Info* info) {
  if (info == nullptr || c == nullptr) return kInvalidArgument;
  *info = {};
  std::memcpy(info->cid, c->cid.bytes, 16);
  info->cardinality = c->cardinality;
  CopyToField(info->category, PClassInfo::kCategorySize, c->category);
  CopyToField(info->name, PClassInfo::kNameSize, c->name);
  info->classFlags = c->classFlags;
  CopyToField(info->subCategories, PClassInfo2::kSubCategoriesSize, c->subCategories);
  CopyToField(info->vendor, PClassInfo2::kVendorSize, vendor);
  CopyToField(info->version, PClassInfo2::kVersionSize, c->version);
  CopyToField(info->sdkVersion, PClassInfo2::kVersionSize, c->sdkVersion);
  return kResultOk;
}

tresult ClassFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  return Guarded([&] {
    const ClassDescription* c = Find(index);
    // For a bad index c is null, so FillClassInfo2 returns kInvalidArgument; the factory vendor is
    // passed only so the reference is valid.
    return FillClassInfo2(c, c ? VendorOf(*c) : mDescription.vendor, info);
  });
}

tresult ClassFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  return Guarded([&] {
    const ClassDescription* c = Find(index);
    return FillClassInfo2(c, c ? VendorOf(*c) : mDescription.vendor, info);
  });
}

tresult ClassFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
  return Guarded([&] {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr) return kInvalidArgument;
    for (const ClassDescription& c : mDescription.classes) {
      if (!SameUid(cid, c.cid)) continue;
      if (c.create == nullptr) return kNotImplemented;
      // The creation reference is dropped once the caller holds the one it asked for.
      Ref<FUnknown> instance = Ref<FUnknown>::Adopt(c.create(c.createContext));
      if (!instance) return kOutOfMemory;
      return instance->queryInterface(iid, obj);
    }
    // No class has the requested cid.
    return kNoInterface;
  });
}

tresult ClassFactory::setHostContext(FUnknown* context) {
  return Guarded([&] {
    Ref<FUnknown> previous;
    {
      std::lock_guard lock(mContextLock);
      // The old context is moved into previous and released when previous leaves scope at return,
      // after the lock is already gone.
      previous = std::exchange(mHostContext, Ref<FUnknown>::Share(context));
    }
    return kResultOk;
  });
}

}  // namespace vst3
