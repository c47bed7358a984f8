/*
 * Drives a plug-in through a host's setup and teardown: component, then controller, then handler
 * on the way in, and the reverse on the way out.
 */
#include "tests/x11/host_instance.h"

namespace x11test {

using namespace Steinberg;

bool InitializeLikeAHost(iplug::IPlugVST3& plug, FUnknown* context, Vst::IComponentHandler* handler) {
  // The && stops at the first failing step, so later steps never run after a failure.
  return static_cast<Vst::IComponent&>(plug).initialize(context) == kResultOk &&
         static_cast<Vst::IEditController&>(plug).initialize(context) == kResultOk &&
         plug.setComponentHandler(handler) == kResultOk;
}

uint32 TerminateLikeAHost(iplug::IPlugVST3& plug) {
  plug.setComponentHandler(nullptr);
  static_cast<Vst::IEditController&>(plug).terminate();
  static_cast<Vst::IComponent&>(plug).terminate();
  return static_cast<Vst::IComponent&>(plug).release();
}

}  // namespace x11test
