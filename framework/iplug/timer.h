#pragma once
// The periodic timer the framework's idle handler runs on. The binding's sources tick on the
// host's run loop when it offers one, else on a thread of ours (idle_timer_sources.h in
// framework/vst3); tests tick one by hand.

namespace iplug {

class ITimerClient {
 public:
  virtual ~ITimerClient() = default;
  // On the source's thread, about every interval the client was added with; ticks never overlap
  // one another. IPlugAPIBase's ticks are the [idle tick]s; the editor view's own frame source
  // ticks the editor's frames ([editor]).
  virtual void OnTimerTick() = 0;
};

class ITimerSource {
 public:
  virtual ~ITimerSource() = default;
  // [host-call lock] Starts calling client->OnTimerTick() every intervalMs; false when it cannot.
  virtual bool AddTimer(ITimerClient* client, int intervalMs) = 0;
  // [host-call lock] No tick reaches the client after this returns.
  virtual void RemoveTimer(ITimerClient* client) = 0;
};

}  // namespace iplug
