#pragma once
// MIDI controller to parameter mapping, asked of the controller.

#include "framework/vst3/vst_types.h"

namespace Steinberg::Vst {

// [any] (IPlugVST3 maps no controller). kResultTrue with *id set when the controller maps to a
// parameter.
class IMidiMapping : public FUnknown {
 public:
  virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                              ParamID* id) = 0;

  static constexpr Uid iid = MakeUid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
};

}  // namespace Steinberg::Vst
