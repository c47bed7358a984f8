#include "framework/vst3/idle_timer_sources.h"

#include <chrono>

namespace vst3 {

bool RunLoopTimerSource::AddTimer(iplug::ITimerClient* client, int intervalMs) {
  if (!mLoop || client == nullptr || intervalMs <= 0) return false;
  return mTimer.Start(mLoop.get(), static_cast<Steinberg::uint64>(intervalMs), [client] { client->OnTimerTick(); });
}

void RunLoopTimerSource::RemoveTimer(iplug::ITimerClient* /*client*/) { mTimer.Stop(); }

bool CarriedTimerSource::AddTimer(iplug::ITimerClient* client, int intervalMs) {
  if (client == nullptr || intervalMs <= 0) return false;
  mClient = client;
  mInterval = std::chrono::milliseconds(intervalMs);
  mDue = Clock::now() + mInterval;
  return true;
}

void CarriedTimerSource::RemoveTimer(iplug::ITimerClient* client) {
  if (client == mClient) mClient = nullptr;
}

void CarriedTimerSource::Carry(Clock::time_point now) {
  if (mClient == nullptr || now < mDue) return;
  mDue += mInterval;
  // Behind by more than a period (a long tick, a busy host): start counting afresh.
  if (mDue <= now) mDue = now + mInterval;
  mClient->OnTimerTick();
}

bool BackgroundTimerSource::AddTimer(iplug::ITimerClient* client, int intervalMs) {
  if (client == nullptr || intervalMs <= 0) return false;
  Stop();
  mStop = false;
  mThread = std::thread([this, client, intervalMs] { Run(client, intervalMs); });
  return true;
}

void BackgroundTimerSource::RemoveTimer(iplug::ITimerClient* /*client*/) { Stop(); }

void BackgroundTimerSource::Stop() {
  if (!mThread.joinable()) return;
  {
    std::lock_guard lock(mStateLock);
    mStop = true;
  }
  mWake.notify_all();
  // A tick that removes its own timer cannot wait for itself; its thread ends after the tick.
  if (mThread.get_id() == std::this_thread::get_id()) {
    mThread.detach();
  } else {
    mThread.join();
  }
}

void BackgroundTimerSource::Run(iplug::ITimerClient* client, int intervalMs) {
  const auto interval = std::chrono::milliseconds(intervalMs);
  auto due = std::chrono::steady_clock::now() + interval;
  for (;;) {
    {
      std::unique_lock lock(mStateLock);
      if (mWake.wait_until(lock, due, [this] { return mStop; })) return;
    }
    due += interval;
    // Behind by more than a period (a long tick, a busy host): start counting afresh.
    if (const auto now = std::chrono::steady_clock::now(); due < now) due = now + interval;
    std::unique_lock hostCall(mHostCallLock, std::try_to_lock);
    if (!hostCall.owns_lock()) continue;
    try {
      client->OnTimerTick();
    } catch (...) {
      // The next tick tries again; nothing may end this thread but Stop.
    }
  }
}

}  // namespace vst3
