#pragma once
// Event lists travel in every block even for an effect without event buses; this one never
// reads them, so the event record stays opaque.

#include "framework/vst3/vst_types.h"

namespace Steinberg::Vst {

struct Event;

// [audio], inside process.
class IEventList : public FUnknown {
 public:
  virtual int32 getEventCount() = 0;
  virtual tresult getEvent(int32 index, Event* e) = 0;
  virtual tresult addEvent(Event* e) = 0;

  static constexpr Uid iid = MakeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
};

}  // namespace Steinberg::Vst
