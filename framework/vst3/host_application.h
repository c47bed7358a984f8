#pragma once
// What the host context given to initialize offers.

#include "framework/vst3/vst_types.h"

namespace Steinberg::Vst {

// Host side; kept from initialize, asked only for the host's name
// (SingleComponentEffect::HostName).
class IHostApplication : public FUnknown {
 public:
  virtual tresult getName(String128 name) = 0;
  // Creates host objects such as IMessage and IAttributeList; the caller owns the reference.
  virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;

  static constexpr Uid iid = MakeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
};

// Host side; the framework does not ask it. kResultTrue when the host supports the plug-in side
// of iid.
class IPlugInterfaceSupport : public FUnknown {
 public:
  virtual tresult isPlugInterfaceSupported(const TUID iid) = 0;

  static constexpr Uid iid = MakeUid(0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA);
};

}  // namespace Steinberg::Vst
