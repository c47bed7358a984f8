/*
 * A run loop driven by hand: registering takes a reference on the handler, and unregistering or
 * destroying the loop gives it back. Advance fires due timers one at a time in order of due time,
 * moving the clock to each, and SignalFd calls the handlers registered for a descriptor. Both
 * lists are vectors that a callback may change while the loop walks them.
 */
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
    // The timer is rescheduled before onTimer runs, because the callback may add or erase timers
    // and leave next dangling. Example: interval 10, due at 10, Advance(25) fires at 10 and at 20.
    // The max with 1 keeps a zero interval from looping forever.
    next->dueMs += std::max<uint64>(next->intervalMs, 1);
    Linux::ITimerHandler* handler = next->handler;
    // The extra reference keeps the handler alive if onTimer unregisters it.
    handler->addRef();
    handler->onTimer();
    handler->release();
  }
  mNowMs = end;
}

void ManualRunLoop::SignalFd(Linux::FileDescriptor fd) {
  // Walks a copy, since onFDIsSet may register or unregister handlers and change mHandlers.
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

namespace {

// Drops the entry of handler from list and the loop's reference to it.
template <class Entry, class Handler>
tresult Unregister(std::vector<Entry>& list, Handler* handler) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.handler == handler; });
  if (it == list.end()) return kInvalidArgument;
  // The pointer is kept for release after erase, because erase invalidates it.
  Handler* gone = it->handler;
  list.erase(it);
  gone->release();
  return kResultOk;
}

}  // namespace

tresult ManualRunLoop::unregisterEventHandler(Linux::IEventHandler* handler) { return Unregister(mHandlers, handler); }

tresult ManualRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) {
  // A handler holds at most one timer, and a zero interval is refused.
  if (handler == nullptr || milliseconds == 0 || HasTimer(handler)) return kInvalidArgument;
  handler->addRef();
  mTimers.push_back({handler, milliseconds, mNowMs + milliseconds});
  return kResultOk;
}

tresult ManualRunLoop::unregisterTimer(Linux::ITimerHandler* handler) { return Unregister(mTimers, handler); }

}  // namespace vst3::testhost
