/*
 * Checks how a plug-in instance drives OnIdle from a timer source. Attaching registers one 20 ms
 * timer, and attaching again moves it to the new source. Detaching or destroying the instance
 * removes it, a refusing source leaves the instance without a timer, and a tick that arrives while
 * OnIdle is still running is dropped. ManualTimerSource stands in for the host loop and keeps its
 * registrations visible so the tests can count them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/iplug/recording_plugin.h"

namespace iplug {
namespace {

using test_support::Log;
using test_support::RecordingPlugin;
using ::testing::ElementsAre;

// A run loop ticked by hand, as the binding's host run loop would tick it.
class ManualTimerSource : public ITimerSource {
 public:
  bool AddTimer(ITimerClient* client, int intervalMs) override {
    if (refuse) return false;
    timers.push_back({client, intervalMs});
    return true;
  }
  void RemoveTimer(ITimerClient* client) override {
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.client == client; }),
                 timers.end());
  }
  void Tick() {
    // Ticks a copy of the list, so a client that adds or removes a timer from inside OnTimerTick
    // cannot invalidate the loop's iterators.
    const auto now = timers;
    for (const Timer& t : now) t.client->OnTimerTick();
  }

  struct Timer {
    ITimerClient* client;
    int intervalMs;
  };
  std::vector<Timer> timers;
  bool refuse = false;
};

TEST(IdleTimer, RunsOnIdleEveryTwentyMillisecondsOnTheSourceItIsAttachedTo) {
  Log log;
  ManualTimerSource loop;
  {
    RecordingPlugin plug(log);
    EXPECT_FALSE(plug.HasIdleTimer());
    ASSERT_TRUE(plug.AttachIdleTimer(&loop));
    ASSERT_EQ(loop.timers.size(), 1u);
    EXPECT_EQ(loop.timers[0].intervalMs, 20);
    loop.Tick();
    loop.Tick();
    EXPECT_THAT(log, ElementsAre("idle", "idle"));

    // Moving to another source leaves the first one.
    ManualTimerSource frame;
    ASSERT_TRUE(plug.AttachIdleTimer(&frame));
    EXPECT_TRUE(loop.timers.empty());
    EXPECT_EQ(frame.timers.size(), 1u);
    plug.DetachIdleTimer();
    EXPECT_TRUE(frame.timers.empty());
    ASSERT_TRUE(plug.AttachIdleTimer(&loop));
  }
  EXPECT_TRUE(loop.timers.empty());  // the instance removed its timer as it went

  ManualTimerSource refusing;
  refusing.refuse = true;
  RecordingPlugin plug(log);
  EXPECT_FALSE(plug.AttachIdleTimer(&refusing));
  EXPECT_FALSE(plug.HasIdleTimer());
}

TEST(IdleTimer, NewInstancesStartOnTheDefaultSource) {
  Log log;
  ManualTimerSource loop;
  // The default source is process-wide state, so it is cleared again at the end. While it is set,
  // each constructed instance registers itself, which gives two timers for two plug-ins.
  IPlugAPIBase::SetDefaultTimerSource(&loop);
  {
    RecordingPlugin first(log), second(log);
    EXPECT_EQ(loop.timers.size(), 2u);
    EXPECT_TRUE(first.HasIdleTimer());
  }
  IPlugAPIBase::SetDefaultTimerSource(nullptr);
  EXPECT_TRUE(loop.timers.empty());
  RecordingPlugin later(log);
  EXPECT_FALSE(later.HasIdleTimer());
}

TEST(IdleTimer, ATickInsideARunningTickIsSkipped) {
  Log log;
  ManualTimerSource loop;
  RecordingPlugin plug(log);
  plug.AttachIdleTimer(&loop);
  int depth = 0;
  // A modal box inside OnIdle lets the host's loop run, which ticks again.
  plug.onIdle = [&] {
    if (++depth == 1) loop.Tick();
  };
  // Trace: the first Tick logs idle and, at depth 1, ticks again from inside OnIdle. That nested
  // tick logs nothing, and the second outer Tick logs once more, leaving exactly two entries.
  loop.Tick();
  loop.Tick();
  EXPECT_THAT(log, ElementsAre("idle", "idle"));
}

}  // namespace
}  // namespace iplug
