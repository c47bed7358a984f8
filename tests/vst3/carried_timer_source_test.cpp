// The idle timer carried by the editor's frames: ticks at their own rate on the frames' wake-ups,
// never more than one a frame, counted afresh after a long gap, and none once removed.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "framework/iplug/timer.h"
#include "framework/vst3/idle_timer_sources.h"

namespace {

using Clock = vst3::CarriedTimerSource::Clock;
using std::chrono::milliseconds;

struct CountingClient final : iplug::ITimerClient {
  void OnTimerTick() override { ++ticks; }
  int ticks = 0;
};

constexpr int kIdleMs = 20;

// Carries the source on frames every frameMs after start for durationMs: the ticks it ran, and in
// *mostInAFrame the most that one frame ran.
int CarryFrames(vst3::CarriedTimerSource& source, CountingClient& client, Clock::time_point start, int frameMs,
                int durationMs, int* mostInAFrame = nullptr) {
  const int before = client.ticks;
  for (int t = frameMs; t <= durationMs; t += frameMs) {
    const int ticksBefore = client.ticks;
    source.Carry(start + milliseconds(t));
    if (mostInAFrame != nullptr) *mostInAFrame = std::max(*mostInAFrame, client.ticks - ticksBefore);
  }
  return client.ticks - before;
}

TEST(CarriedTimerSource, TicksAtItsOwnRateOnFasterFrames) {
  struct Case {
    int frameMs;
    int expectedTicksASecond;
  };
  // 16 ms is the editor's 60 frames a second; 20 ms frames carry every tick; 7 ms ones too.
  const Case kCases[] = {{16, 50}, {20, 50}, {7, 50}};
  for (const Case& c : kCases) {
    vst3::CarriedTimerSource source;
    CountingClient client;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(source.AddTimer(&client, kIdleMs));
    int most = 0;
    const int ticks = CarryFrames(source, client, start, c.frameMs, 1000, &most);
    // The first falls due one interval after AddTimer, which ran a moment after start.
    EXPECT_GE(ticks, c.expectedTicksASecond - 1) << c.frameMs;
    EXPECT_LE(ticks, c.expectedTicksASecond) << c.frameMs;
    EXPECT_EQ(most, 1) << c.frameMs;
  }
}

TEST(CarriedTimerSource, NothingIsDueBeforeOneIntervalAndAfterAGapItCountsAfresh) {
  vst3::CarriedTimerSource source;
  CountingClient client;
  ASSERT_TRUE(source.AddTimer(&client, kIdleMs));
  const Clock::time_point start = Clock::now();
  source.Carry(start);
  EXPECT_EQ(client.ticks, 0);
  // A host that stalled for a second: one tick, not the fifty missed.
  source.Carry(start + milliseconds(1000));
  EXPECT_EQ(client.ticks, 1);
  source.Carry(start + milliseconds(1001));
  EXPECT_EQ(client.ticks, 1);
  source.Carry(start + milliseconds(1000 + kIdleMs));
  EXPECT_EQ(client.ticks, 2);
}

TEST(CarriedTimerSource, RefusesNoClientOrNoIntervalAndStopsOnRemove) {
  vst3::CarriedTimerSource source;
  CountingClient client;
  EXPECT_FALSE(source.AddTimer(nullptr, kIdleMs));
  EXPECT_FALSE(source.AddTimer(&client, 0));
  EXPECT_FALSE(source.HasClient());
  ASSERT_TRUE(source.AddTimer(&client, kIdleMs));
  EXPECT_TRUE(source.HasClient());
  source.RemoveTimer(&client);
  EXPECT_FALSE(source.HasClient());
  source.Carry(Clock::now() + milliseconds(10 * kIdleMs));
  EXPECT_EQ(client.ticks, 0);
}

}  // namespace
