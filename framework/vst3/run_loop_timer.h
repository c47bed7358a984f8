#pragma once
// A repeating timer on the host's Linux run loop. Start, Stop and the ticks all happen on the
// host's UI thread, so the callback needs no lock against them.

#include <atomic>
#include <functional>

#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/ref.h"

namespace vst3 {

class RunLoopTimer final : public Steinberg::Linux::ITimerHandler {
 public:
  RunLoopTimer() = default;
  RunLoopTimer(const RunLoopTimer&) = delete;
  RunLoopTimer& operator=(const RunLoopTimer&) = delete;
  ~RunLoopTimer();

  // Registers with loop (replacing an earlier registration); false when the loop refuses.
  bool Start(Steinberg::Linux::IRunLoop* loop, Steinberg::uint64 intervalMs, std::function<void()> tick);
  void Stop();
  bool IsRunning() const { return static_cast<bool>(mLoop); }

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  // The owner holds the timer by value; the loop's references only keep the count honest.
  Steinberg::uint32 addRef() override { return ++mRefCount; }
  Steinberg::uint32 release() override { return --mRefCount; }
  void onTimer() override;

 private:
  std::atomic<Steinberg::uint32> mRefCount{1};
  Ref<Steinberg::Linux::IRunLoop> mLoop;
  std::function<void()> mTick;
};

}  // namespace vst3
