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

bool RunLoopEventHandler::Start(Linux::IRunLoop* loop, Linux::FileDescriptor fd, std::function<void()> ready) {
  Stop();
  if (loop == nullptr || fd < 0) return false;
  const auto registerHandler = [fd](Linux::IRunLoop& on, Linux::IEventHandler* handler) {
    return on.registerEventHandler(handler, fd);
  };
  return Register(*loop, new FdCallback(fd), std::move(ready), registerHandler);
}

}  // namespace vst3
