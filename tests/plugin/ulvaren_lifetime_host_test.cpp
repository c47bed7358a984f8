// Lifetimes and threads as a strict host sees them: instances whose idle timer ticks on the
// framework's own thread (the host offers no run loop), released at any moment without terminate,
// and a component handler swapped while that thread tells the host about latency changes.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "src/plugin/params/params.h"
#include "tests/plugin/ulvaren_host_fixture.h"

namespace ulvaren_host {
namespace {

constexpr ParamID kLookahead = 43;

// 1000 instances, each initialised (its idle timer ticking on the private thread: no run loop is
// offered) and released without terminate after 20 to 24 ms, so that releases meet ticks at
// every phase. Under the address sanitizer a tick that outlived the instance's members shows.
TEST_F(UlvarenHost, InstancesReleasedWithoutTerminateWhileTheirIdleThreadTicks) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 250;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        void* obj = nullptr;
        if (module->Factory()->createInstance(kCid.data(), IComponent::iid.data(), &obj) != kResultOk) {
          ++failures;
          continue;
        }
        auto* component = static_cast<IComponent*>(obj);
        if (component->initialize(context.Unknown()) != kResultOk) ++failures;
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + 1000 * ((i + t) % 5)));
        component->release();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

// One thread swaps the handler (and sets none) while the idle thread reports the latency that the
// main thread keeps changing. Under the thread sanitizer an unordered access shows; and once no
// handler is set, none is called again.
TEST_F(UlvarenInstance, HandlerSwappedWhileTheIdleThreadReportsLatency) {
  RecordingComponentHandler other;
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    while (!done.load()) {
      for (IComponentHandler* next : {static_cast<IComponentHandler*>(&other),
                                      static_cast<IComponentHandler*>(&handler), static_cast<IComponentHandler*>(nullptr)}) {
        controller->setComponentHandler(next);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    }
    controller->setComponentHandler(nullptr);
  });
  const auto toggle = [&](int times) {
    for (int i = 0; i < times; ++i) {
      SetPlain(kLookahead, i % 2 == 0 ? 1.0 : 0.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(25));  // a tick in between
    }
  };
  toggle(40);
  done = true;
  swapper.join();
  EXPECT_GT(handler.RestartCount(kLatencyChanged) + other.RestartCount(kLatencyChanged), 0);

  const std::size_t calls = handler.Calls().size() + other.Calls().size();
  toggle(8);
  EXPECT_EQ(handler.Calls().size() + other.Calls().size(), calls);
}

}  // namespace
}  // namespace ulvaren_host
