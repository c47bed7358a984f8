// What a host's run loop is handed outlives whoever handed it: calls and releases that come after
// unregistering, once the owner is gone, reach a callback that does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/vst3/run_loop_event_handler.h"
#include "framework/vst3/run_loop_timer.h"
#include "tests/host/late_run_loop.h"

namespace {

using vst3::RunLoopEventHandler;
using vst3::RunLoopTimer;
using vst3::testhost::LateRunLoop;

TEST(RunLoopCallback, LateCallsAfterTheOwnerIsGoneDoNothing) {
  struct Case {
    const char* name;
    // Starts an owner on the loop with the call; returns what ends the owner.
    std::function<std::function<void()>(LateRunLoop&, std::function<void()>)> start;
  };
  const Case kCases[] = {
      {"timer",
       [](LateRunLoop& loop, std::function<void()> call) {
         auto timer = std::make_shared<RunLoopTimer>();
         EXPECT_TRUE(timer->Start(&loop, 20, std::move(call)));
         return std::function<void()>([timer]() mutable { timer.reset(); });
       }},
      {"event handler",
       [](LateRunLoop& loop, std::function<void()> call) {
         auto handler = std::make_shared<RunLoopEventHandler>();
         EXPECT_TRUE(handler->Start(&loop, 0, std::move(call)));
         return std::function<void()>([handler]() mutable { handler.reset(); });
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto loop = std::make_unique<LateRunLoop>();
    int calls = 0;
    std::function<void()> end = c.start(*loop, [&calls] { ++calls; });
    loop->CallEveryone();
    EXPECT_EQ(calls, 1);
    end();  // the owner goes (unregistering); the loop keeps its reference
    loop->CallEveryone();
    EXPECT_EQ(calls, 1);
    loop.reset();  // and releases it only now
  }
}

// Stopping and starting again hands the loop a new callback; the old one stays disarmed.
TEST(RunLoopCallback, ARestartedTimerLeavesTheOldCallbackDisarmed) {
  LateRunLoop loop;
  int first = 0, second = 0;
  RunLoopTimer timer;
  ASSERT_TRUE(timer.Start(&loop, 20, [&first] { ++first; }));
  ASSERT_TRUE(timer.Start(&loop, 20, [&second] { ++second; }));
  loop.CallEveryone();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace
