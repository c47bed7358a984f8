#pragma once
// The object a run loop is handed as a timer or event handler: heap-allocated, with a reference
// count of its own, so the loop's references keep it alive as long as the loop holds them, also
// after its owner (a timer, a view, a plug-in instance) is gone. The owner disarms it before it
// goes; a disarmed callback does nothing, however late the loop calls it.
// Arm and Disarm come with the owner's Start and Stop ([host-call lock]); the loop calls on the
// thread that runs it. The function has no lock of its own: a Disarm relies on the loop not being
// inside a call meanwhile, as holds where the host makes its view calls on its loop's thread.

#include <atomic>
#include <functional>
#include <utility>

#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/ref.h"

namespace vst3 {

template <class Interface>
class RunLoopCallback : public Interface {
 public:
  RunLoopCallback(const RunLoopCallback&) = delete;
  RunLoopCallback& operator=(const RunLoopCallback&) = delete;

  void Arm(std::function<void()> call) { mCall = std::move(call); }
  void Disarm() { mCall = nullptr; }

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override {
    if (obj == nullptr) return Steinberg::kInvalidArgument;
    if (Steinberg::SameUid(iid, Steinberg::FUnknown::iid) || Steinberg::SameUid(iid, Interface::iid)) {
      addRef();
      *obj = static_cast<Interface*>(this);
      return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 addRef() override { return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }
  Steinberg::uint32 release() override {
    const Steinberg::uint32 left = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

 protected:
  RunLoopCallback() = default;
  virtual ~RunLoopCallback() = default;

  void Fire() {
    // A copy: the call may disarm this callback (its owner stopping it) while it runs.
    const std::function<void()> call = mCall;
    if (!call) return;
    try {
      call();
    } catch (...) {
      // Nothing may unwind into the host's loop; the next call tries again.
    }
  }

 private:
  std::atomic<Steinberg::uint32> mRefCount{1};
  std::function<void()> mCall;
};

}  // namespace vst3
