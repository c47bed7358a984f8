#include "src/updates/update_worker.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <random>
#include <utility>

#include "src/updates/update_check.h"

namespace halvorsk::updates {
namespace {

constexpr std::int64_t kNsPerMs = 1000000;
constexpr std::int64_t kMaxNs = std::numeric_limits<std::int64_t>::max();

class SteadyClock final : public WorkerClock {
 public:
  std::int64_t NowNs() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, std::int64_t timeoutMs) override {
    wake.wait_for(lock, std::chrono::milliseconds(timeoutMs));
  }
};

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? kMaxNs : std::numeric_limits<std::int64_t>::min();
}

// For ms ≥ 0.
std::int64_t SaturatingNs(std::int64_t ms) {
  std::int64_t ns = 0;
  return __builtin_mul_overflow(ms, kNsPerMs, &ns) ? kMaxNs : ns;
}

std::int64_t DeadlineNs(std::int64_t nowNs, std::int64_t ms) {
  return ms <= 0 ? nowNs : SaturatingAdd(nowNs, SaturatingNs(ms));
}

// The remaining time rounded up to whole milliseconds, in slices of at most a day.
std::int64_t SliceMs(std::int64_t remainingNs) {
  const std::int64_t ms = remainingNs / kNsPerMs + (remainingNs % kNsPerMs != 0 ? 1 : 0);
  return std::min(ms, kLongestWaitMs);
}

std::uint32_t DrawSeed() {
  try {
    std::random_device device;
    return static_cast<std::uint32_t>(device());
  } catch (const std::exception&) {
    // Without a random device the two clocks still differ between instances and runs.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(now ^ (now >> 32));
  }
}

}  // namespace

std::shared_ptr<WorkerClock> SteadyWorkerClock() { return std::make_shared<SteadyClock>(); }

std::int64_t DrawStartJitterMs() {
  std::mt19937 generator(DrawSeed());
  std::uniform_int_distribution<std::int64_t> jitter(0, kStartJitterMaxMs);
  return jitter(generator);
}

UpdateWorker::UpdateWorker(std::int64_t startDelayMs, std::function<void()> task)
    : UpdateWorker(startDelayMs, std::move(task), UpdateWorkerTiming{}) {}

UpdateWorker::UpdateWorker(std::int64_t startDelayMs, std::function<void()> task, UpdateWorkerTiming timing)
    : UpdateWorker(startDelayMs, std::move(task), nullptr, std::move(timing)) {}

UpdateWorker::UpdateWorker(std::int64_t startDelayMs, std::function<void()> task, std::function<void()> interrupt,
                           UpdateWorkerTiming timing)
    : mStartDelayMs(startDelayMs), mTask(std::move(task)), mInterrupt(std::move(interrupt)), mTiming(std::move(timing)) {
  if (!mTiming.drawStartJitterMs) mTiming.drawStartJitterMs = DrawStartJitterMs;
  if (!mTiming.clock) mTiming.clock = SteadyWorkerClock();
  Start();
}

UpdateWorker::~UpdateWorker() { Stop(); }

void UpdateWorker::Start() { mThread = std::thread(&UpdateWorker::Run, this); }

void UpdateWorker::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    mStop = true;
  }
  mWake.notify_all();
  // Outside mMutex: the task never holds it, and the interrupt may take locks of its own.
  if (mInterrupt) mInterrupt();
  if (mThread.joinable()) mThread.join();
}

// Nothing may leave the thread: an exception there would end the host's process. What the task
// throws is dropped with that run; anything else (a lock that cannot be taken) ends the worker.
void UpdateWorker::Run() {
  try {
    RunSchedule();
  } catch (...) {
  }
}

void UpdateWorker::RunSchedule() {
  if (!WaitFor(SaturatingAdd(mStartDelayMs, mTiming.drawStartJitterMs()))) return;
  WorkerClock& clock = *mTiming.clock;
  const std::int64_t periodNs = SaturatingNs(std::max<std::int64_t>(mTiming.periodMs, 0));
  std::optional<std::int64_t> lastRunEndNs;  // none yet: the first pass runs the task at once
  for (;;) {
    if (!lastRunEndNs || clock.NowNs() - *lastRunEndNs >= periodNs) {
      RunTaskOnce();
      // The period counts from the end of a run, so a slow fetch delays the next one.
      lastRunEndNs = clock.NowNs();
    }
    std::unique_lock<std::mutex> lock(mMutex);
    if (WaitUntil(lock, mTiming.pollMs)) return;
  }
}

void UpdateWorker::RunTaskOnce() {
  if (!mTask) return;
  try {
    mTask();
  } catch (...) {
  }
}

bool UpdateWorker::WaitFor(std::int64_t ms) {
  std::unique_lock<std::mutex> lock(mMutex);
  return !WaitUntil(lock, ms);
}

bool UpdateWorker::WaitUntil(std::unique_lock<std::mutex>& lock, std::int64_t ms) {
  WorkerClock& clock = *mTiming.clock;
  const std::int64_t deadlineNs = DeadlineNs(clock.NowNs(), ms);
  while (!mStop) {
    const std::int64_t nowNs = clock.NowNs();
    if (nowNs >= deadlineNs) return false;
    clock.Wait(mWake, lock, SliceMs(deadlineNs - nowNs));
  }
  return true;
}

void RunUpdateTask::operator()() const {
  if (!check) return;
  check->Check();
  // A run ended by a stop publishes nothing.
  if (!check->StopRequested()) check->Refresh();
}

std::unique_ptr<UpdateWorker> StartUpdateWorker(std::shared_ptr<UpdateCheck> check, std::int64_t startDelayMs,
                                                UpdateWorkerTiming timing) {
  std::function<void()> interrupt = [check] {
    if (check) check->RequestStop();
  };
  return std::make_unique<UpdateWorker>(startDelayMs, RunUpdateTask{std::move(check)}, std::move(interrupt),
                                        std::move(timing));
}

}  // namespace halvorsk::updates
