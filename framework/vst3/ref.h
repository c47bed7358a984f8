#pragma once
// An owning pointer to a reference-counted interface: one reference, released on destruction.

#include <utility>

#include "framework/vst3/unknown.h"

namespace vst3 {

template <class I>
class Ref {
 public:
  Ref() = default;
  // Takes over a reference the caller already owns.
  static Ref Adopt(I* p) {
    Ref r;
    r.mPtr = p;
    return r;
  }
  // Adds a reference of its own.
  static Ref Share(I* p) {
    if (p != nullptr) p->addRef();
    return Adopt(p);
  }
  // Asks any object for interface I; empty when it declines.
  template <class From>
  static Ref Query(From* from) {
    void* obj = nullptr;
    if (from == nullptr || from->queryInterface(I::iid.data(), &obj) != Steinberg::kResultOk) return {};
    return Adopt(static_cast<I*>(obj));
  }

  Ref(const Ref& other) : mPtr(other.mPtr) {
    if (mPtr != nullptr) mPtr->addRef();
  }
  Ref(Ref&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(mPtr, other.mPtr);
    return *this;
  }
  ~Ref() { Reset(); }

  void Reset() {
    if (I* p = std::exchange(mPtr, nullptr)) p->release();
  }
  // Hands the reference to the caller.
  I* Detach() { return std::exchange(mPtr, nullptr); }

  I* get() const { return mPtr; }
  I* operator->() const { return mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }

 private:
  I* mPtr = nullptr;
};

}  // namespace vst3
