#pragma once
// A run loop ticked by hand: time only moves when the test calls Advance, and every timer and
// handler runs on the test's own thread, as a host's UI loop would run them on its UI thread.

#include <vector>

#include "framework/vst3/linux_run_loop.h"
#include "tests/host/host_object.h"

namespace vst3::testhost {

class ManualRunLoop final : public HostObject<Linux::IRunLoop> {
 public:
  ~ManualRunLoop() override;

  // Moves the clock on by ms, firing each timer once for every interval that elapsed.
  void Advance(uint64 ms);
  // Tells every handler registered for fd that it is readable.
  void SignalFd(Linux::FileDescriptor fd);
  std::size_t TimerCount() const { return mTimers.size(); }
  std::size_t EventHandlerCount() const { return mHandlers.size(); }

  tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
  tresult unregisterEventHandler(Linux::IEventHandler* handler) override;
  tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override;
  tresult unregisterTimer(Linux::ITimerHandler* handler) override;

 private:
  struct Timer {
    Linux::ITimerHandler* handler;
    uint64 intervalMs;
    uint64 dueMs;
  };
  struct Handler {
    Linux::IEventHandler* handler;
    Linux::FileDescriptor fd;
  };
  bool HasTimer(Linux::ITimerHandler* handler) const;

  uint64 mNowMs = 0;
  std::vector<Timer> mTimers;
  std::vector<Handler> mHandlers;
};

}  // namespace vst3::testhost
