#pragma once
// A careless host's run loop: it keeps a reference to every timer and event handler it was ever
// given, also after they were unregistered, calls them all when told to, and releases them only
// when it goes itself, maybe long after the plug-in instance that registered them.

#include <vector>

#include "framework/vst3/linux_run_loop.h"
#include "tests/host/host_object.h"

namespace vst3::testhost {

class LateRunLoop final : public HostObject<Linux::IRunLoop> {
 public:
  ~LateRunLoop() override {
    for (Linux::ITimerHandler* t : mTimers) t->release();
    for (auto& h : mHandlers) h.handler->release();
  }

  // Every timer and handler it was ever given, registered or not, is called once.
  void CallEveryone() {
    for (Linux::ITimerHandler* t : mTimers) t->onTimer();
    for (auto& h : mHandlers) h.handler->onFDIsSet(h.fd);
  }

  tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override {
    if (handler == nullptr) return kInvalidArgument;
    handler->addRef();
    mHandlers.push_back({handler, fd});
    return kResultOk;
  }
  tresult unregisterEventHandler(Linux::IEventHandler*) override { return kResultOk; }
  tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval) override {
    if (handler == nullptr) return kInvalidArgument;
    handler->addRef();
    mTimers.push_back(handler);
    return kResultOk;
  }
  tresult unregisterTimer(Linux::ITimerHandler*) override { return kResultOk; }

 private:
  struct Handler {
    Linux::IEventHandler* handler;
    Linux::FileDescriptor fd;
  };
  std::vector<Linux::ITimerHandler*> mTimers;
  std::vector<Handler> mHandlers;
};

}  // namespace vst3::testhost
