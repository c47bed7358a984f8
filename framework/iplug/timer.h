#pragma once
// The periodic timer the framework's idle handler runs on. The binding implements the source on
// the host's run loop; tests tick one by hand. Both sides live on the host's main thread.

namespace iplug {

class ITimerClient {
 public:
  virtual ~ITimerClient() = default;
  // Main thread, about every interval the client was added with.
  virtual void OnTimerTick() = 0;
};

class ITimerSource {
 public:
  virtual ~ITimerSource() = default;
  // Main thread. Starts calling client->OnTimerTick() every intervalMs; false when it cannot.
  virtual bool AddTimer(ITimerClient* client, int intervalMs) = 0;
  // Main thread. No tick reaches the client after this returns.
  virtual void RemoveTimer(ITimerClient* client) = 0;
};

}  // namespace iplug
