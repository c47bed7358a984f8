#pragma once
// The background thread of one plug-in instance that drives its update check: after a start delay
// with a random part it runs its task at once, then again whenever the period has passed since the
// end of the previous run, waking at every poll step to see whether it is time or it must stop.
// Threads as in update_check.h: its [owner] constructs, stops and destroys it; everything else runs
// on the worker thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace halvorsk::updates {

class UpdateCheck;

// The fixed part of the start delay that the plug-in passes.
inline constexpr std::int64_t kUpdateStartDelayMs = 4000;
// The random part of the start delay: 0 to this many milliseconds, so that instances created
// together (a project being loaded) do not all check at the same moment.
inline constexpr std::int64_t kStartJitterMaxMs = 6000;
inline constexpr std::int64_t kUpdatePeriodMs = 600000;
inline constexpr std::int64_t kUpdatePollMs = 5000;
// Longer waits on the condition variable are cut into slices of one day.
inline constexpr std::int64_t kLongestWaitMs = 86400000;

// The worker's monotonic clock and its waits; tests replace it to run the schedule on a clock of
// their own. Called on the worker thread only.
class WorkerClock {
 public:
  virtual ~WorkerClock() = default;
  // Monotonic time in nanoseconds.
  virtual std::int64_t NowNs() = 0;
  // Waits on wake for at most timeoutMs (1 to kLongestWaitMs), releasing the held lock meanwhile.
  // May return early, spuriously or on a notification; the caller re-checks its condition.
  virtual void Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, std::int64_t timeoutMs) = 0;
};

// std::chrono::steady_clock and the condition variable's own timed wait.
std::shared_ptr<WorkerClock> SteadyWorkerClock();

// One draw of the random start delay, uniform over 0..kStartJitterMaxMs: a 32-bit Mersenne Twister
// seeded from the random device (from the clocks when the device fails).
std::int64_t DrawStartJitterMs();

// The worker's schedule; the defaults are the plug-in's, tests shorten or replace them.
struct UpdateWorkerTiming {
  std::function<std::int64_t()> drawStartJitterMs;  // empty: DrawStartJitterMs
  std::int64_t periodMs = kUpdatePeriodMs;
  std::int64_t pollMs = kUpdatePollMs;
  std::shared_ptr<WorkerClock> clock;  // empty: SteadyWorkerClock
};

class UpdateWorker {
 public:
  // [owner] Starts the thread. startDelayMs is the fixed part of the start delay. interrupt,
  // when given, is what Stop calls to make a running task return soon (ending its transfer).
  UpdateWorker(std::int64_t startDelayMs, std::function<void()> task);
  UpdateWorker(std::int64_t startDelayMs, std::function<void()> task, UpdateWorkerTiming timing);
  UpdateWorker(std::int64_t startDelayMs, std::function<void()> task, std::function<void()> interrupt,
               UpdateWorkerTiming timing);
  // [owner] Stop, then the task (and what it holds) goes.
  ~UpdateWorker();
  UpdateWorker(const UpdateWorker&) = delete;
  UpdateWorker& operator=(const UpdateWorker&) = delete;

  // [owner] Ends the thread and joins it: at once from the start delay or a wait; a running
  // task is interrupted (when the worker has an interrupt) or finished first, and none follows it.
  void Stop();

 private:
  void Start();
  void Run();
  void RunSchedule();
  void RunTaskOnce();
  // True when the wait ended without a stop request.
  bool WaitFor(std::int64_t ms);
  // With mMutex held: true when mStop is set, false when ms passed first.
  bool WaitUntil(std::unique_lock<std::mutex>& lock, std::int64_t ms);

  std::int64_t mStartDelayMs;
  std::function<void()> mTask;
  std::function<void()> mInterrupt;
  UpdateWorkerTiming mTiming;
  // [owner] (Stop) and the worker (waits): mStop is read and written only under mMutex, and mMutex
  // is never held while the task runs, so Stop waits only in the join.
  std::mutex mMutex;
  std::condition_variable mWake;
  bool mStop = false;
  std::thread mThread;
};

// The worker's task: Check, then Refresh unless the worker is stopping. Holds its own reference,
// so the check outlives every run.
struct RunUpdateTask {
  std::shared_ptr<UpdateCheck> check;
  void operator()() const;
};

// [owner] The plug-in's worker for its check: RunUpdateTask after the start delay, and a
// Stop that ends a running fetch at once (UpdateCheck::RequestStop), so that releasing an instance
// never waits for the network.
std::unique_ptr<UpdateWorker> StartUpdateWorker(std::shared_ptr<UpdateCheck> check,
                                                std::int64_t startDelayMs = kUpdateStartDelayMs,
                                                UpdateWorkerTiming timing = {});

}  // namespace halvorsk::updates
