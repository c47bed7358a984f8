#pragma once
// A repeating timer on the host's Linux run loop. Start, Stop and the ticks all happen on the
// host's UI thread, so the callback needs no lock against them. The loop is handed a callback
// object of its own (run_loop_callback.h): a loop that calls or releases it after Stop, even after
// this timer is gone, touches nothing that went.

#include <functional>

#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/ref.h"
#include "framework/vst3/run_loop_callback.h"

namespace vst3 {

class RunLoopTimer final {
 public:
  RunLoopTimer() = default;
  RunLoopTimer(const RunLoopTimer&) = delete;
  RunLoopTimer& operator=(const RunLoopTimer&) = delete;
  ~RunLoopTimer();

  // Registers with loop (replacing an earlier registration); false when the loop refuses.
  bool Start(Steinberg::Linux::IRunLoop* loop, Steinberg::uint64 intervalMs, std::function<void()> tick);
  // Unregisters; no tick reaches the callback afterwards.
  void Stop();
  bool IsRunning() const { return static_cast<bool>(mLoop); }

 private:
  class TimerCallback;
  Ref<Steinberg::Linux::ITimerHandler> mHandler;
  TimerCallback* mCallback = nullptr;  // mHandler's object
  Ref<Steinberg::Linux::IRunLoop> mLoop;
};

}  // namespace vst3
