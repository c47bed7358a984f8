#pragma once
// A plug-in instance as hosts drive one around an embedded editor (Ardour's order): initialised as
// component and as controller, with the component handler set, and given back the same way. No
// Xlib here: its macros clash with the framework's names.

#include "framework/vst3/plug_vst3.h"

namespace x11test {

// True when each step succeeded.
bool InitializeLikeAHost(iplug::IPlugVST3& plug, Steinberg::FUnknown* context,
                         Steinberg::Vst::IComponentHandler* handler);
// The handler taken back, both interfaces terminated and the host's reference released; the count
// left (0: nothing holds the instance any more).
Steinberg::uint32 TerminateLikeAHost(iplug::IPlugVST3& plug);

}  // namespace x11test
