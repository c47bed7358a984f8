/*
 * Builds the settings menu's callback record. Window scale and accent index are read and written
 * straight through the plug-in. The update items go to the plug-in's update check, which each
 * lambda captures as a plain pointer taken once here.
 */
#include "src/plugin/layout/settings_menu_binding.h"

#include <utility>

#include "src/editor/menus/update_menu.h"
#include "src/plugin/ulvaren.h"

namespace ulvaren::plugin {

SettingsMenuCallbacks SettingsMenuCallbacksFor(Ulvaren& plug, std::function<void()> markPillDirty) {
  SettingsMenuCallbacks callbacks;
  callbacks.getWindowScale = [&plug] { return plug.GetWindowScale(); };
  callbacks.setWindowScale = [&plug](float scale) { plug.OnWindowScaleChosen(scale); };
  callbacks.getAccentColorIndex = [&plug] { return plug.GetAccentColorIndex(); };
  callbacks.setAccentColorIndex = [&plug](int index) { plug.SetAccentColorIndex(index); };
  // The plug-in keeps its check for longer than any editor, and so any menu, exists.
  halvorsk::updates::UpdateCheck* check = plug.GetUpdateCheck();
  callbacks.buildUpdateItems = [check](iplug::igraphics::IPopupMenu& menu) {
    halvorsk::updates::BuildUpdateItems(*check, menu);
  };
  // markPillDirty is moved into this lambda, so the record alone owns it, and every chosen update
  // item passes it on to OnUpdateItem.
  callbacks.onUpdateItem = [check, markPillDirty = std::move(markPillDirty)](int index) {
    halvorsk::updates::OnUpdateItem(*check, index, markPillDirty);
  };
  return callbacks;
}

}  // namespace ulvaren::plugin
