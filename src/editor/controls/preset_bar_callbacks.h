#pragma once
// How the preset bar reaches the preset store: six calls that the editor binds to the plug-in.
// An empty member makes the bar skip that step. Names are UTF-8 byte strings, compared byte for
// byte. Every member is called [editor], from the bar's drawing and mouse handlers.

#include <functional>
#include <string>
#include <vector>

namespace halvorsk::controls {

struct PresetBarCallbacks {
  // The preset names in list order.
  std::function<std::vector<std::string>()> listPresetNames;
  // The current preset's name; empty when none is current.
  std::function<std::string()> getCurrentPresetName;
  std::function<void(const std::string&)> loadPresetByName;
  // Saves the current state under the name (over the current preset when it is its name).
  std::function<void(const std::string&)> savePresetAs;
  std::function<void(const std::string&)> deletePresetByName;
  // The parameters differ from the preset as it was loaded or saved.
  std::function<bool()> isCurrentPresetModified;
};

}  // namespace halvorsk::controls
