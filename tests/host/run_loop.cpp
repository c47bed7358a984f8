#include "tests/host/run_loop.h"

#include <algorithm>

namespace vst3::testhost {

ManualRunLoop::~ManualRunLoop() {
  for (Timer& t : mTimers) t.handler->release();
  for (Handler& h : mHandlers) h.handler->release();
}

bool ManualRunLoop::HasTimer(Linux::ITimerHandler* handler) const {
  return std::any_of(mTimers.begin(), mTimers.end(), [&](const Timer& t) { return t.handler == handler; });
}

void ManualRunLoop::Advance(uint64 ms) {
  const uint64 end = mNowMs + ms;
  for (;;) {
    // The earliest due timer; a handler may register or unregister timers while it runs.
    auto next = std::min_element(mTimers.begin(), mTimers.end(),
                                 [](const Timer& a, const Timer& b) { return a.dueMs < b.dueMs; });
    if (next == mTimers.end() || next->dueMs > end) break;
    mNowMs = next->dueMs;
    next->dueMs += std::max<uint64>(next->intervalMs, 1);
    Linux::ITimerHandler* handler = next->handler;
    handler->addRef();
    handler->onTimer();
    handler->release();
  }
  mNowMs = end;
}

void ManualRunLoop::SignalFd(Linux::FileDescriptor fd) {
  const std::vector<Handler> handlers = mHandlers;
  for (const Handler& h : handlers) {
    if (h.fd == fd) h.handler->onFDIsSet(fd);
  }
}

tresult ManualRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) {
  if (handler == nullptr || fd < 0) return kInvalidArgument;
  handler->addRef();
  mHandlers.push_back({handler, fd});
  return kResultOk;
}

tresult ManualRunLoop::unregisterEventHandler(Linux::IEventHandler* handler) {
  auto it = std::find_if(mHandlers.begin(), mHandlers.end(), [&](const Handler& h) { return h.handler == handler; });
  if (it == mHandlers.end()) return kInvalidArgument;
  Linux::IEventHandler* gone = it->handler;
  mHandlers.erase(it);
  gone->release();
  return kResultOk;
}

tresult ManualRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) {
  if (handler == nullptr || milliseconds == 0 || HasTimer(handler)) return kInvalidArgument;
  handler->addRef();
  mTimers.push_back({handler, milliseconds, mNowMs + milliseconds});
  return kResultOk;
}

tresult ManualRunLoop::unregisterTimer(Linux::ITimerHandler* handler) {
  auto it = std::find_if(mTimers.begin(), mTimers.end(), [&](const Timer& t) { return t.handler == handler; });
  if (it == mTimers.end()) return kInvalidArgument;
  Linux::ITimerHandler* gone = it->handler;
  mTimers.erase(it);
  gone->release();
  return kResultOk;
}

}  // namespace vst3::testhost
