#pragma once
// The counting base of every host-side fake. A fake is owned by the test (its count starts at 1
// for the test's own reference and it is never deleted by release), so a test can check that the
// plug-in gave back every reference it took. HeapObject is the kind a plug-in creates through
// the host and deletes by its last release.

#include <atomic>

#include "framework/vst3/unknown.h"

namespace vst3::testhost {

using namespace Steinberg;

template <class First, class... Rest>
class HostObject : public First, public Rest... {
 public:
  HostObject() = default;
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;
  virtual ~HostObject() = default;

  tresult queryInterface(const TUID iid, void** obj) override {
    if (obj == nullptr) return kInvalidArgument;
    void* found = nullptr;
    if (SameUid(iid, FUnknown::iid) || SameUid(iid, First::iid)) found = static_cast<First*>(this);
    ((found == nullptr && SameUid(iid, Rest::iid) ? (found = static_cast<Rest*>(this), 0) : 0), ...);
    if (found == nullptr) return QueryExtra(iid, obj);
    addRef();
    *obj = found;
    return kResultOk;
  }
  uint32 addRef() override { return mRefCount.fetch_add(1) + 1; }
  uint32 release() override {
    const uint32 left = mRefCount.fetch_sub(1) - 1;
    if (left == 0 && mDeleteAtZero) delete this;
    return left;
  }

  // The object as a plain FUnknown (its first interface), for calls that take one.
  FUnknown* Unknown() { return static_cast<First*>(this); }

  // The references held by others besides the test's own.
  uint32 ForeignRefs() const { return mRefCount.load() - (mDeleteAtZero ? 0 : 1); }

 protected:
  // For interfaces offered by another object (a run loop behind a context); must add the reference.
  virtual tresult QueryExtra(const TUID /*iid*/, void** obj) {
    *obj = nullptr;
    return kNoInterface;
  }
  void DeleteAtLastRelease() { mDeleteAtZero = true; }

 private:
  std::atomic<uint32> mRefCount{1};
  bool mDeleteAtZero = false;
};

}  // namespace vst3::testhost
