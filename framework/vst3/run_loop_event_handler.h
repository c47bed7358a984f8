#pragma once
// A file-descriptor handler on the host's Linux run loop: the loop calls back whenever the
// descriptor turns readable. Start, Stop and the callbacks all happen on the host's UI thread. The
// loop is handed a callback object of its own (run_loop_callback.h): a loop that calls or releases
// it after Stop, even after this handler is gone, touches nothing that went.

#include <functional>

#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/ref.h"
#include "framework/vst3/run_loop_callback.h"

namespace vst3 {

class RunLoopEventHandler final {
 public:
  RunLoopEventHandler() = default;
  RunLoopEventHandler(const RunLoopEventHandler&) = delete;
  RunLoopEventHandler& operator=(const RunLoopEventHandler&) = delete;
  ~RunLoopEventHandler();

  // Registers fd with loop (replacing an earlier registration); false when the loop refuses.
  bool Start(Steinberg::Linux::IRunLoop* loop, Steinberg::Linux::FileDescriptor fd, std::function<void()> ready);
  // Unregisters; no call reaches the callback afterwards.
  void Stop();
  bool IsRunning() const { return static_cast<bool>(mLoop); }

 private:
  class FdCallback;
  Ref<Steinberg::Linux::IEventHandler> mHandler;
  FdCallback* mCallback = nullptr;  // mHandler's object
  Ref<Steinberg::Linux::IRunLoop> mLoop;
};

}  // namespace vst3
