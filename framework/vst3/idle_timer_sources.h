#pragma once
// The two places the framework's idle timer can run on. A host that offers a Linux run loop
// gets the timer there, on its UI thread. A host that offers none (Ardour 7 while the editor is
// closed) gets a thread of ours that ticks with the instance's host-call lock held, skipping a
// tick while a host call holds it, so a tick never overlaps a call from the host's main thread.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/iplug/timer.h"
#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/ref.h"
#include "framework/vst3/run_loop_timer.h"

namespace vst3 {

// Main thread: SetLoop, AddTimer and RemoveTimer, and the ticks on the loop's thread.
class RunLoopTimerSource final : public iplug::ITimerSource {
 public:
  // Keeps a reference to loop (null forgets it); a running timer stays on its old loop.
  void SetLoop(Steinberg::Linux::IRunLoop* loop) { mLoop = Ref<Steinberg::Linux::IRunLoop>::Share(loop); }
  bool HasLoop() const { return static_cast<bool>(mLoop); }

  bool AddTimer(iplug::ITimerClient* client, int intervalMs) override;
  void RemoveTimer(iplug::ITimerClient* client) override;

 private:
  Ref<Steinberg::Linux::IRunLoop> mLoop;
  RunLoopTimer mTimer;
};

// AddTimer and RemoveTimer on the main thread; ticks on the source's own thread.
class BackgroundTimerSource final : public iplug::ITimerSource {
 public:
  explicit BackgroundTimerSource(std::recursive_mutex& hostCallLock) : mHostCallLock(hostCallLock) {}
  ~BackgroundTimerSource() override { Stop(); }
  BackgroundTimerSource(const BackgroundTimerSource&) = delete;
  BackgroundTimerSource& operator=(const BackgroundTimerSource&) = delete;

  bool AddTimer(iplug::ITimerClient* client, int intervalMs) override;
  // Safe while holding the host-call lock: the thread only ever tries to take it.
  void RemoveTimer(iplug::ITimerClient* client) override;

 private:
  void Run(iplug::ITimerClient* client, int intervalMs);
  void Stop();

  std::recursive_mutex& mHostCallLock;
  // Guards mStop between the main thread and the ticking thread.
  std::mutex mStateLock;
  std::condition_variable mWake;
  bool mStop = false;
  std::thread mThread;
};

}  // namespace vst3
