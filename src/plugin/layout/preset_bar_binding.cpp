/*
 * Builds the preset bar's callback record, each entry a lambda that forwards straight to the
 * preset operation of the same name on the one plug-in.
 */
#include "src/plugin/layout/preset_bar_binding.h"

#include "src/plugin/ulvaren.h"

namespace ulvaren::plugin {

halvorsk::controls::PresetBarCallbacks PresetBarCallbacksFor(Ulvaren& plug) {
  halvorsk::controls::PresetBarCallbacks callbacks;
  // Every lambda captures the plug-in by reference, so each call reaches the plug-in's state at
  // the time of the call, not when the record was built.
  callbacks.listPresetNames = [&plug] { return plug.ListPresetNames(); };
  callbacks.getCurrentPresetName = [&plug] { return plug.GetCurrentPresetName(); };
  callbacks.loadPresetByName = [&plug](const std::string& name) { plug.LoadPresetByName(name); };
  callbacks.savePresetAs = [&plug](const std::string& name) { plug.SavePresetAs(name); };
  callbacks.deletePresetByName = [&plug](const std::string& name) { plug.DeletePresetByName(name); };
  callbacks.isCurrentPresetModified = [&plug] { return plug.IsCurrentPresetModified(); };
  return callbacks;
}

}  // namespace ulvaren::plugin
