#pragma once
// REAPER's host API, asked of the host context (REAPER 5.02 and later).

#include "framework/vst3/unknown.h"

// Kinds of object getReaperParent answers for.
enum ReaperParentKind : Steinberg::uint32 {
  kReaperParentTrack = 1,
  kReaperParentTake = 2,
  kReaperParentProject = 3,
  kReaperParentFx = 4,
  kReaperParentTrackChannel = 5,
};

// Host side; the plug-in asks it from [host-call lock] steps (initialize, terminate, the idle
// tick).
class IReaperHostApplication : public Steinberg::FUnknown {
 public:
  // A function of REAPER's API by name, or null.
  virtual void* getReaperApi(const char* funcname) = 0;
  virtual void* getReaperParent(Steinberg::uint32 w) = 0;
  // Null when the call is not supported.
  virtual void* reaperExtended(Steinberg::uint32 call, void* parm1, void* parm2, void* parm3) = 0;

  static constexpr Steinberg::Uid iid = Steinberg::MakeUid(0x79655E36, 0x77EE4267, 0xA573FEF7, 0x4912C27C);
};
