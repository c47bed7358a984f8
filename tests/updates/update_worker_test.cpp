/*
 * Tests UpdateWorker's schedule, its stop, its destructor, its handling of task exceptions, the
 * random start jitter, and how long it keeps an UpdateCheck alive. VirtualClock lets a schedule of
 * days run at once: each wait jumps the time forward by the full timeout. SignallingClock makes
 * real waits and reports the first one, so a Stop can be timed while the worker is blocked. RunLog
 * records each task start on the worker's clock and lets the test block until enough runs have
 * happened.
 */
#include "src/updates/update_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "src/updates/update_check.h"
#include "tests/updates/update_test_support.h"

namespace halvorsk::updates {
namespace {

constexpr std::int64_t kNsPerMs = 1000000;
// The virtual time starts at 5000 ms, not zero, so first-run offsets are measured against
// kVirtualStartNs.
constexpr std::int64_t kVirtualStartNs = 5000 * kNsPerMs;
// How long a test waits for the worker thread to get somewhere; never reached when all is well.
constexpr auto kPatience = std::chrono::seconds(20);
// The longest time a stop may take from the start delay or a wait.
constexpr auto kStopBound = std::chrono::milliseconds(100);

// A clock of the test's own: every wait moves it forward by the whole time asked for, at once, so
// the worker runs through its schedule as fast as it can. Tasks may move it too (a slow fetch).
class VirtualClock final : public WorkerClock {
 public:
  std::int64_t NowNs() override { return mNowNs.load(); }
  void Wait(std::condition_variable&, std::unique_lock<std::mutex>& lock, std::int64_t timeoutMs) override {
    std::int64_t longest = mLongestWaitMs.load();
    // The compare-exchange loop keeps the largest timeout ever asked for. It retries only while
    // this timeout is still larger than the stored value, which a failed exchange reloads.
    while (timeoutMs > longest && !mLongestWaitMs.compare_exchange_weak(longest, timeoutMs)) {
    }
    mNowNs += timeoutMs * kNsPerMs;
    // As a real wait does, let the main thread take the lock (to stop the worker).
    lock.unlock();
    std::this_thread::yield();
    lock.lock();
  }
  // Tasks call this to model a fetch that takes time on the worker's clock.
  void AdvanceMs(std::int64_t ms) { mNowNs += ms * kNsPerMs; }
  std::int64_t LongestWaitMs() const { return mLongestWaitMs.load(); }

 private:
  std::atomic<std::int64_t> mNowNs{kVirtualStartNs};
  std::atomic<std::int64_t> mLongestWaitMs{0};
};

// The steady clock and real waits, telling the test when the worker has begun to wait.
class SignallingClock final : public WorkerClock {
 public:
  std::int64_t NowNs() override { return mSteady->NowNs(); }
  void Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, std::int64_t timeoutMs) override {
    {
      // The count is raised under the clock's own mutex before notifying, so AwaitFirstWait's
      // predicate cannot miss it.
      const std::lock_guard<std::mutex> guard(mMutex);
      ++mWaits;
    }
    mWaiting.notify_all();
    // The real wait gets the worker's own condition variable and lock.
    mSteady->Wait(wake, lock, timeoutMs);
  }
  bool AwaitFirstWait() {
    std::unique_lock<std::mutex> lock(mMutex);
    // Returns false if no wait began within kPatience.
    return mWaiting.wait_for(lock, kPatience, [this] { return mWaits > 0; });
  }

 private:
  std::shared_ptr<WorkerClock> mSteady = SteadyWorkerClock();
  std::mutex mMutex;
  std::condition_variable mWaiting;
  int mWaits = 0;
};

// The times at which the task started, as the task saw them on the worker's clock.
class RunLog {
 public:
  void Record(std::int64_t ns) {
    {
      const std::lock_guard<std::mutex> lock(mMutex);
      mStarts.push_back(ns);
    }
    // The notification comes after the lock is released, so a woken waiter can take the mutex at
    // once.
    mChanged.notify_all();
  }
  bool AwaitRuns(std::size_t count) {
    std::unique_lock<std::mutex> lock(mMutex);
    // Returns false if fewer than count starts arrive within kPatience.
    return mChanged.wait_for(lock, kPatience, [&] { return mStarts.size() >= count; });
  }
  std::vector<std::int64_t> Starts() {
    const std::lock_guard<std::mutex> lock(mMutex);
    return mStarts;
  }

 private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<std::int64_t> mStarts;
};

// The clock is passed through as given; the destructor test passes null.
UpdateWorkerTiming FixedJitter(std::int64_t jitterMs, std::shared_ptr<WorkerClock> clock) {
  UpdateWorkerTiming timing;
  timing.drawStartJitterMs = [jitterMs] { return jitterMs; };
  timing.clock = std::move(clock);
  return timing;
}

TEST(UpdateWorkerTest, FirstRunAfterTheStartDelayThenOnePeriodAfterEachRunEnded) {
  struct Case {
    const char* name;
    std::int64_t startDelayMs;
    std::int64_t jitterMs;
    std::int64_t periodMs;
    std::int64_t pollMs;
    std::int64_t taskMs;  // how long each run takes on the clock
    std::int64_t firstRunMs;
  };
  const Case kCases[] = {
      {"plug-in delay, no jitter", 4000, 0, kUpdatePeriodMs, kUpdatePollMs, 0, 4000},
      {"plug-in delay, largest jitter", 4000, 6000, kUpdatePeriodMs, kUpdatePollMs, 0, 10000},
      {"a slow fetch", 0, 0, kUpdatePeriodMs, kUpdatePollMs, 30000, 0},
      {"a negative delay", -5000, 1234, kUpdatePeriodMs, kUpdatePollMs, 0, 0},
      {"a delay of three days", 3 * kLongestWaitMs, 0, kUpdatePeriodMs, kUpdatePollMs, 0, 3 * kLongestWaitMs},
      {"a short period", 10, 0, 1000, 300, 0, 10},
  };
  for (const Case& c : kCases) {
    const auto clock = std::make_shared<VirtualClock>();
    RunLog log;
    UpdateWorkerTiming timing = FixedJitter(c.jitterMs, clock);
    timing.periodMs = c.periodMs;
    timing.pollMs = c.pollMs;
    UpdateWorker worker(c.startDelayMs, [&] {
      log.Record(clock->NowNs());
      clock->AdvanceMs(c.taskMs);
    }, timing);
    ASSERT_TRUE(log.AwaitRuns(3)) << c.name;
    worker.Stop();

    const std::vector<std::int64_t> starts = log.Starts();
    EXPECT_EQ(starts[0] - kVirtualStartNs, c.firstRunMs * kNsPerMs) << c.name;
    for (std::size_t i = 1; i < 3; ++i) {
      // This is the gap from the end of one run to the start of the next. For the slow fetch, each
      // 30000 ms run is subtracted, so the period counts from the end of a run. The gap may exceed
      // the period by at most one poll step.
      const std::int64_t sinceEndMs = (starts[i] - starts[i - 1]) / kNsPerMs - c.taskMs;
      EXPECT_GE(sinceEndMs, c.periodMs) << c.name << ", run " << i;
      EXPECT_LE(sinceEndMs, c.periodMs + c.pollMs) << c.name << ", run " << i;
    }
    EXPECT_LE(clock->LongestWaitMs(), kLongestWaitMs) << c.name;
  }
}

TEST(UpdateWorkerTest, AStopFromTheStartDelayOrAWaitReturnsAtOnceAndNoRunFollows) {
  struct Case {
    const char* name;
    std::int64_t startDelayMs;
    std::int64_t jitterMs;
    int runsBeforeStop;
  };
  const Case kCases[] = {
      {"in the start delay", kUpdateStartDelayMs, kStartJitterMaxMs, 0},
      {"in the longest start delay", std::numeric_limits<std::int64_t>::max(), kStartJitterMaxMs, 0},
      {"in the wait after a run", 0, 0, 1},
  };
  for (const Case& c : kCases) {
    const auto clock = std::make_shared<SignallingClock>();
    std::atomic<int> runs{0};
    UpdateWorker worker(c.startDelayMs, [&] { ++runs; }, FixedJitter(c.jitterMs, clock));
    // The first wait means the worker is inside either the start delay or the wait after a run.
    ASSERT_TRUE(clock->AwaitFirstWait()) << c.name;
    ASSERT_EQ(runs.load(), c.runsBeforeStop) << c.name;

    const auto before = std::chrono::steady_clock::now();
    worker.Stop();
    // Stop is timed on the real steady clock, because SignallingClock makes real waits.
    EXPECT_LT(std::chrono::steady_clock::now() - before, kStopBound) << c.name;
    EXPECT_EQ(runs.load(), c.runsBeforeStop) << c.name;
  }
}

TEST(UpdateWorkerTest, TheDestructorWaitsForARunningTaskToFinish) {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> finished{false};
  std::atomic<int> runs{0};
  std::thread releaser;
  {
    // Only the first call blocks. It signals started, then waits until the releaser thread fulfils
    // the promise 50 ms later, while the worker's scope is ending.
    UpdateWorker worker(0, [&] {
      if (++runs > 1) return;
      started.set_value();
      released.wait();
      finished = true;
    }, FixedJitter(0, nullptr));
    ASSERT_EQ(started.get_future().wait_for(kPatience), std::future_status::ready);
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      release.set_value();
    });
  }
  // Both checks run after the worker's scope has closed. finished shows the destructor waited for
  // the blocked run. A runs count of 1 shows no second call began before the destructor returned.
  EXPECT_TRUE(finished.load());
  EXPECT_EQ(runs.load(), 1);
  // The releaser thread is joined only after the worker is gone, because its promise is what lets
  // the destructor finish.
  releaser.join();
}

TEST(UpdateWorkerTest, AnExceptionFromTheTaskEndsOnlyThatRun) {
  const auto clock = std::make_shared<VirtualClock>();
  RunLog log;
  int thrown = 0;
  // The first run throws a std::exception and the second throws a plain int. Three recorded starts
  // show that neither kind stops the worker.
  UpdateWorker worker(0, [&] {
    log.Record(clock->NowNs());
    ++thrown;
    if (thrown == 1) throw std::runtime_error("disk full");
    if (thrown == 2) throw 42;
  }, FixedJitter(0, clock));
  EXPECT_TRUE(log.AwaitRuns(3));
}

TEST(UpdateWorkerTest, TheRandomStartDelayIsAWholeNumberOfMillisecondsUpToSixSeconds) {
  constexpr int kDraws = 20000;
  std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
  std::int64_t highest = std::numeric_limits<std::int64_t>::min();
  for (int i = 0; i < kDraws; ++i) {
    // The draw must stay between 0 and 6000 inclusive.
    const std::int64_t jitter = DrawStartJitterMs();
    lowest = std::min(lowest, jitter);
    highest = std::max(highest, jitter);
  }
  EXPECT_GE(lowest, 0);
  EXPECT_LE(highest, 6000);
  // Uniform over 6001 values: each tenth of the range is missed by all draws with odds of 0.9^20000.
  EXPECT_LT(lowest, 600);
  EXPECT_GT(highest, 5400);
}

TEST(UpdateWorkerTest, TheTaskKeepsTheCheckAliveUntilTheWorkerGoes) {
  testing::TemporaryFolder folder;
  UpdateCheck::Options options;
  options.productKey = "ulvaren";
  options.version = "0.4.11";
  options.dataFolder = folder.Root() / "Halvorsk" / "Shared";
  std::atomic<int> fetches{0};
  options.httpGet = [&](const std::string&) {
    ++fetches;
    return platform::HttpResult{200, testing::Feed("0.4.12"), 0};
  };
  auto check = std::make_shared<UpdateCheck>(std::move(options));
  const std::weak_ptr<UpdateCheck> watch = check;

  const auto clock = std::make_shared<VirtualClock>();
  RunLog log;
  // The lambda holds RunUpdateTask by value, and the task holds the check, so the worker's task
  // keeps the check alive.
  auto worker = std::make_unique<UpdateWorker>(0, [&log, clock, task = RunUpdateTask{check}] {
    task();
    log.Record(clock->NowNs());
  }, FixedJitter(0, clock));
  ASSERT_TRUE(log.AwaitRuns(1));
  EXPECT_EQ(check->Available(), (AvailableUpdate{"0.4.12", "https://www.halvorsk.example/releases/ulvaren"}));
  check.reset();
  // The test's own pointer is gone, but the worker's task still owns the check.
  EXPECT_FALSE(watch.expired());
  worker.reset();
  EXPECT_TRUE(watch.expired());
  // The later runs came within the check's own interval (its clock is the system's).
  EXPECT_EQ(fetches.load(), 1);
}

}  // namespace
}  // namespace halvorsk::updates
