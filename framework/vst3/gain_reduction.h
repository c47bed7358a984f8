#pragma once
// A host-polled gain-reduction reading, answered by the edit controller.

#include "framework/vst3/unknown.h"

namespace Presonus {

// [any]: the host polls it from a thread of its own while the plug-in is active.
class IGainReductionInfo : public Steinberg::FUnknown {
 public:
  // 0 for no reduction, else a negative number of decibels.
  virtual double getGainReductionValueInDb() = 0;

  static constexpr Steinberg::Uid iid = Steinberg::MakeUid(0x8E3C292C, 0x95924F9D, 0xB2590B1E, 0x100E4198);
};

// Hosts ask for these; a simple effect declines them.
inline constexpr Steinberg::Uid kEditControllerExtraIid =
    Steinberg::MakeUid(0x50553FD9, 0x1D2C4C24, 0xB410F484, 0xC5FB9F3F);
inline constexpr Steinberg::Uid kContextInfoHandlerIid =
    Steinberg::MakeUid(0xC3B17BC0, 0x2C174494, 0x80293402, 0xFBC4BBF8);
inline constexpr Steinberg::Uid kContextInfoHandler2Iid =
    Steinberg::MakeUid(0x31E29A7A, 0xE55043AD, 0x8B95B9B8, 0xDA1FBE1E);

}  // namespace Presonus
