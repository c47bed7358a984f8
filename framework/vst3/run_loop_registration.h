#pragma once
// One registration with the host's Linux run loop (a timer, a descriptor handler), undone before
// the object goes. The loop is handed a callback object of its own (run_loop_callback.h): a loop
// that calls or releases it after Stop, even after the registration is gone, touches nothing that
// went. Start and Stop [host-call lock] (the editor view, the idle timer's source); the loop calls
// back on the thread that runs it, and the call takes whatever lock it needs itself.

#include <functional>
#include <utility>

#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/ref.h"
#include "framework/vst3/run_loop_callback.h"

namespace vst3 {

// What the loop offers for undoing each kind of registration.
inline void UnregisterFrom(Steinberg::Linux::IRunLoop& loop, Steinberg::Linux::IEventHandler* handler) {
  loop.unregisterEventHandler(handler);
}
inline void UnregisterFrom(Steinberg::Linux::IRunLoop& loop, Steinberg::Linux::ITimerHandler* handler) {
  loop.unregisterTimer(handler);
}

template <class Interface>
class RunLoopRegistration {
 public:
  RunLoopRegistration(const RunLoopRegistration&) = delete;
  RunLoopRegistration& operator=(const RunLoopRegistration&) = delete;

  // Unregisters; no call reaches the callback afterwards.
  void Stop() {
    if (!mLoop) return;
    mCallback->Disarm();
    UnregisterFrom(*mLoop.get(), mHandler.get());
    mLoop.Reset();
    mCallback = nullptr;
    mHandler.Reset();
  }
  bool IsRunning() const { return static_cast<bool>(mLoop); }

 protected:
  // The loop's registration call for one handler, e.g. registerTimer with the interval.
  using RegisterCall = std::function<Steinberg::tresult(Steinberg::Linux::IRunLoop&, Interface*)>;

  RunLoopRegistration() = default;
  ~RunLoopRegistration() { Stop(); }

  // Arms the new callback (adopting its one reference) with call and registers it through
  // registerWith, in place of the registration before, which the caller has stopped; false, with
  // the callback disarmed, when the loop refuses it. A new callback for each registration: one the
  // loop may still hold from before stays disarmed.
  bool Register(Steinberg::Linux::IRunLoop& loop, RunLoopCallback<Interface>* callback, std::function<void()> call,
                const RegisterCall& registerWith) {
    Ref<Interface> handler = Ref<Interface>::Adopt(callback);
    callback->Arm(std::move(call));
    if (registerWith(loop, handler.get()) != Steinberg::kResultOk) {
      callback->Disarm();
      return false;
    }
    mHandler = std::move(handler);
    mCallback = callback;
    mLoop = Ref<Steinberg::Linux::IRunLoop>::Share(&loop);
    return true;
  }

 private:
  Ref<Interface> mHandler;
  RunLoopCallback<Interface>* mCallback = nullptr;  // mHandler's object
  Ref<Steinberg::Linux::IRunLoop> mLoop;
};

}  // namespace vst3
