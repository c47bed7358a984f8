#pragma once
// The host's run loop on Linux, which runs the plug-in's timers and file-descriptor handlers on
// the thread that runs the loop. Found on the editor's plug frame or on a host context; never run
// a loop of our own.

#include "framework/vst3/unknown.h"

namespace Steinberg::Linux {

using FileDescriptor = int;
using TimerInterval = uint64;

// Plug-in side; called on the loop's thread, with no lock of ours held.
class IEventHandler : public FUnknown {
 public:
  virtual void onFDIsSet(FileDescriptor fd) = 0;

  static constexpr Uid iid = MakeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
};

// Plug-in side; called on the loop's thread, with no lock of ours held.
class ITimerHandler : public FUnknown {
 public:
  virtual void onTimer() = 0;

  static constexpr Uid iid = MakeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
};

// Host side; the framework registers and unregisters from [host-call lock] steps. The loop keeps
// a reference to each registered handler.
class IRunLoop : public FUnknown {
 public:
  virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;

  static constexpr Uid iid = MakeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
};

}  // namespace Steinberg::Linux
