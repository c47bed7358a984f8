#pragma once
// A repeating timer on the host's Linux run loop, as a run-loop registration
// (run_loop_registration.h: who calls what, and why a late tick is harmless).

#include <functional>

#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/run_loop_registration.h"

namespace vst3 {

class RunLoopTimer final : public RunLoopRegistration<Steinberg::Linux::ITimerHandler> {
 public:
  // Registers with loop (replacing an earlier registration); false when the loop refuses.
  bool Start(Steinberg::Linux::IRunLoop* loop, Steinberg::uint64 intervalMs, std::function<void()> tick);

 private:
  class TimerCallback;
};

}  // namespace vst3
