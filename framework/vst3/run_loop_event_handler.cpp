#include "framework/vst3/run_loop_event_handler.h"

namespace vst3 {

using namespace Steinberg;

RunLoopEventHandler::~RunLoopEventHandler() { Stop(); }

bool RunLoopEventHandler::Start(Linux::IRunLoop* loop, Linux::FileDescriptor fd, std::function<void()> ready) {
  Stop();
  if (loop == nullptr || fd < 0) return false;
  mReady = std::move(ready);
  mFd = fd;
  if (loop->registerEventHandler(this, fd) != kResultOk) {
    mReady = nullptr;
    mFd = -1;
    return false;
  }
  mLoop = Ref<Linux::IRunLoop>::Share(loop);
  return true;
}

void RunLoopEventHandler::Stop() {
  if (!mLoop) return;
  mLoop->unregisterEventHandler(this);
  mLoop.Reset();
  mReady = nullptr;
  mFd = -1;
}

tresult RunLoopEventHandler::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  if (SameUid(iid, FUnknown::iid) || SameUid(iid, Linux::IEventHandler::iid)) {
    addRef();
    *obj = static_cast<Linux::IEventHandler*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

void RunLoopEventHandler::onFDIsSet(Linux::FileDescriptor fd) {
  // A loop that shares one callback among handlers may call us for another descriptor.
  if (fd != mFd) return;
  try {
    if (mReady) mReady();
  } catch (...) {
    // Nothing may unwind into the host's loop.
  }
}

}  // namespace vst3
