#pragma once
// The preset bar's callbacks bound to the plug-in's preset operations. The record holds the
// plug-in by reference: it lives in the bar, which the editor destroys before the plug-in goes.

#include "src/editor/controls/preset_bar_callbacks.h"

class Ulvaren;

namespace ulvaren::plugin {

halvorsk::controls::PresetBarCallbacks PresetBarCallbacksFor(Ulvaren& plug);

}  // namespace ulvaren::plugin
