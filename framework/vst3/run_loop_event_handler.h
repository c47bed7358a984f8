#pragma once
// A file-descriptor handler on the host's Linux run loop: the loop calls back whenever the
// descriptor turns readable. Start, Stop and the callbacks all happen on the host's UI thread.

#include <atomic>
#include <functional>

#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/ref.h"

namespace vst3 {

class RunLoopEventHandler final : public Steinberg::Linux::IEventHandler {
 public:
  RunLoopEventHandler() = default;
  RunLoopEventHandler(const RunLoopEventHandler&) = delete;
  RunLoopEventHandler& operator=(const RunLoopEventHandler&) = delete;
  ~RunLoopEventHandler();

  // Registers fd with loop (replacing an earlier registration); false when the loop refuses.
  bool Start(Steinberg::Linux::IRunLoop* loop, Steinberg::Linux::FileDescriptor fd, std::function<void()> ready);
  void Stop();
  bool IsRunning() const { return static_cast<bool>(mLoop); }

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  // The owner holds the handler by value; the loop's references only keep the count honest.
  Steinberg::uint32 addRef() override { return ++mRefCount; }
  Steinberg::uint32 release() override { return --mRefCount; }
  void onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;

 private:
  std::atomic<Steinberg::uint32> mRefCount{1};
  Ref<Steinberg::Linux::IRunLoop> mLoop;
  Steinberg::Linux::FileDescriptor mFd = -1;
  std::function<void()> mReady;
};

}  // namespace vst3
