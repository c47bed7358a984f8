#include "framework/vst3/run_loop_timer.h"

namespace vst3 {

using namespace Steinberg;

class RunLoopTimer::TimerCallback final : public RunLoopCallback<Linux::ITimerHandler> {
 public:
  void onTimer() override { Fire(); }
};

RunLoopTimer::~RunLoopTimer() { Stop(); }

bool RunLoopTimer::Start(Linux::IRunLoop* loop, uint64 intervalMs, std::function<void()> tick) {
  Stop();
  if (loop == nullptr) return false;
  // A new callback for each registration: one the loop may still hold from before stays disarmed.
  auto* callback = new TimerCallback;
  Ref<Linux::ITimerHandler> handler = Ref<Linux::ITimerHandler>::Adopt(callback);
  callback->Arm(std::move(tick));
  if (loop->registerTimer(handler.get(), intervalMs) != kResultOk) {
    callback->Disarm();
    return false;
  }
  mHandler = std::move(handler);
  mCallback = callback;
  mLoop = Ref<Linux::IRunLoop>::Share(loop);
  return true;
}

void RunLoopTimer::Stop() {
  if (!mLoop) return;
  mCallback->Disarm();
  mLoop->unregisterTimer(mHandler.get());
  mLoop.Reset();
  mCallback = nullptr;
  mHandler.Reset();
}

}  // namespace vst3
