#include "framework/vst3/run_loop_timer.h"

namespace vst3 {

using namespace Steinberg;

RunLoopTimer::~RunLoopTimer() { Stop(); }

bool RunLoopTimer::Start(Linux::IRunLoop* loop, uint64 intervalMs, std::function<void()> tick) {
  Stop();
  if (loop == nullptr) return false;
  mTick = std::move(tick);
  if (loop->registerTimer(this, intervalMs) != kResultOk) {
    mTick = nullptr;
    return false;
  }
  mLoop = Ref<Linux::IRunLoop>::Share(loop);
  return true;
}

void RunLoopTimer::Stop() {
  if (!mLoop) return;
  mLoop->unregisterTimer(this);
  mLoop.Reset();
  mTick = nullptr;
}

tresult RunLoopTimer::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (SameUid(iid, FUnknown::iid) || SameUid(iid, Linux::ITimerHandler::iid)) {
    addRef();
    *obj = static_cast<Linux::ITimerHandler*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

void RunLoopTimer::onTimer() {
  try {
    if (mTick) mTick();
  } catch (...) {
    // A failing tick must not unwind into the host's loop; the next tick tries again.
  }
}

}  // namespace vst3
