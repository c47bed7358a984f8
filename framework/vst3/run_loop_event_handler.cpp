#include "framework/vst3/run_loop_event_handler.h"

namespace vst3 {

using namespace Steinberg;

class RunLoopEventHandler::FdCallback final : public RunLoopCallback<Linux::IEventHandler> {
 public:
  explicit FdCallback(Linux::FileDescriptor fd) : mFd(fd) {}
  void onFDIsSet(Linux::FileDescriptor fd) override {
    // A loop that shares one callback among handlers may call us for another descriptor.
    if (fd == mFd) Fire();
  }

 private:
  const Linux::FileDescriptor mFd;
};

RunLoopEventHandler::~RunLoopEventHandler() { Stop(); }

bool RunLoopEventHandler::Start(Linux::IRunLoop* loop, Linux::FileDescriptor fd, std::function<void()> ready) {
  Stop();
  if (loop == nullptr || fd < 0) return false;
  // A new callback for each registration: one the loop may still hold from before stays disarmed.
  auto* callback = new FdCallback(fd);
  Ref<Linux::IEventHandler> handler = Ref<Linux::IEventHandler>::Adopt(callback);
  callback->Arm(std::move(ready));
  if (loop->registerEventHandler(handler.get(), fd) != kResultOk) {
    callback->Disarm();
    return false;
  }
  mHandler = std::move(handler);
  mCallback = callback;
  mLoop = Ref<Linux::IRunLoop>::Share(loop);
  return true;
}

void RunLoopEventHandler::Stop() {
  if (!mLoop) return;
  mCallback->Disarm();
  mLoop->unregisterEventHandler(mHandler.get());
  mLoop.Reset();
  mCallback = nullptr;
  mHandler.Reset();
}

}  // namespace vst3
