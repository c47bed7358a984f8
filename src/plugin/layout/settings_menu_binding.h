#pragma once
// The settings menu's callbacks bound to the plug-in's window scale, accent colour and update
// check. The record holds the plug-in by reference: it lives in the menu control, which the
// editor destroys before the plug-in goes.

#include <functional>

#include "src/editor/menus/settings_menu.h"

class Ulvaren;

namespace ulvaren::plugin {

// markPillDirty runs after "Check for updates" switched the check (may be empty).
SettingsMenuCallbacks SettingsMenuCallbacksFor(Ulvaren& plug, std::function<void()> markPillDirty);

}  // namespace ulvaren::plugin
