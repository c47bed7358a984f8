#pragma once
// Values typed by the user into a caption or readout, and the one way every control of a
// parameter is made to show a value set elsewhere. [editor] only.

#include "framework/igraphics/icontrol.h"

namespace halvorsk::controls::typed_value {

// For IGraphics::ForControlWithParam: the control shows the normalised value v and is redrawn;
// nothing goes back to the host.
iplug::igraphics::IControlFunction SyncControlValue(double v);

// Reads text as a number of the parameter (clamped to its range; a "k" multiplies by 1000 only
// with allowKilo) and sets it as one complete host gesture through control's delegate, then shows
// the parameter's new value in every control bound to it. False, with nothing sent, for an index
// outside the parameter list, no text, text without a number, or a control not attached.
bool ApplyTypedValue(iplug::igraphics::IControl& control, int paramIdx, const char* text, bool allowKilo);

}  // namespace halvorsk::controls::typed_value
