#pragma once
// The places the framework's idle timer can run on. A host that offers a Linux run loop gets the
// timer there, on the thread that runs the loop; while the editor's frames run on such a loop, the
// idle ticks ride on the frames' wake-ups instead of a timer of their own. A host that offers none
// (Ardour 7 while the editor is closed) gets a thread of ours that ticks with the instance's
// host-call lock held, skipping a tick while a host call holds it, so a tick never overlaps a host
// call. The idle timer's ticks are [idle tick]s (framework/iplug/thread_tags.h); the editor view
// runs its own frames on a BackgroundTimerSource too when the host offers no loop ([editor]).

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/iplug/timer.h"
#include "framework/vst3/linux_run_loop.h"
#include "framework/vst3/ref.h"
#include "framework/vst3/run_loop_timer.h"

namespace vst3 {

// SetLoop, AddTimer and RemoveTimer [host-call lock]; the ticks on the loop's thread, without the
// lock: the client takes it (IPlugVST3::OnTimerTick).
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

// The idle timer carried by a faster timer's ticks on the same thread (the editor's frames): one
// wake-up where there would be two. A tick runs on the first carrying tick at or after it is due,
// and the next falls due one interval after the last was due, so the rate holds on average.
// [host-call lock]: everything; Carry from the editor's frames ([editor]), which hold the lock.
class CarriedTimerSource final : public iplug::ITimerSource {
 public:
  using Clock = std::chrono::steady_clock;

  bool AddTimer(iplug::ITimerClient* client, int intervalMs) override;
  void RemoveTimer(iplug::ITimerClient* client) override;
  bool HasClient() const { return mClient != nullptr; }
  // On each carrying tick: the client's tick when it is due at now.
  void Carry(Clock::time_point now);

 private:
  iplug::ITimerClient* mClient = nullptr;
  Clock::duration mInterval{};
  Clock::time_point mDue{};
};

// AddTimer and RemoveTimer [host-call lock]; ticks on the source's own thread, each with the
// host-call lock held.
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
  // Guards mStop between the thread that stops the source ([host-call lock]) and the ticking
  // thread.
  std::mutex mStateLock;
  std::condition_variable mWake;
  bool mStop = false;
  std::thread mThread;
};

}  // namespace vst3
