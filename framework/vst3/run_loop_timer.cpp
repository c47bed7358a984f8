/*
 * Runs a repeating timer on the host's run loop: Start drops any earlier registration, then hands
 * Register a new TimerCallback whose onTimer fires the armed tick.
 */
#include "framework/vst3/run_loop_timer.h"

namespace vst3 {

using namespace Steinberg;

class RunLoopTimer::TimerCallback final : public RunLoopCallback<Linux::ITimerHandler> {
 public:
  void onTimer() override { Fire(); }
};

bool RunLoopTimer::Start(Linux::IRunLoop* loop, uint64 intervalMs, std::function<void()> tick) {
  Stop();
  if (loop == nullptr) return false;
  // The interval is captured by value for the registration call that Register makes.
  const auto registerTimer = [intervalMs](Linux::IRunLoop& on, Linux::ITimerHandler* handler) {
    return on.registerTimer(handler, intervalMs);
  };
  return Register(*loop, new TimerCallback, std::move(tick), registerTimer);
}

}  // namespace vst3
