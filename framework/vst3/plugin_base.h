#pragma once
// The first two methods after FUnknown of both IComponent and IEditController.

#include "framework/vst3/unknown.h"

namespace Steinberg {

class IPluginBase : public FUnknown {
 public:
  // [host-call lock] where it reaches the plug-in (OnInitialize), before most other calls. The
  // context is the host's: keep it only with addRef.
  virtual tresult initialize(FUnknown* context) = 0;
  // [host-call lock] where it reaches the plug-in (OnTerminate), last call before the final
  // release: drop every host interface held.
  virtual tresult terminate() = 0;

  static constexpr Uid iid = MakeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
};

}  // namespace Steinberg
