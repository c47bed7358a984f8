#pragma once
// A file-descriptor handler on the host's Linux run loop: the loop calls back whenever the
// descriptor turns readable. A run-loop registration (run_loop_registration.h: who calls what, and
// why a late call is harmless).

#include <functional>

#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/run_loop_registration.h"

namespace vst3 {

class RunLoopEventHandler final : public RunLoopRegistration<Steinberg::Linux::IEventHandler> {
 public:
  // Registers fd with loop (replacing an earlier registration); false when the loop refuses.
  bool Start(Steinberg::Linux::IRunLoop* loop, Steinberg::Linux::FileDescriptor fd, std::function<void()> ready);

 private:
  class FdCallback;
};

}  // namespace vst3
