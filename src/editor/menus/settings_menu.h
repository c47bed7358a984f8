#pragma once
// The settings menu: six accent colours, four window scales, the update check's switch and the
// version line, rebuilt at every opening so its check marks show that moment's state. It reaches
// the plug-in only through its callbacks. [editor].

#include <functional>
#include <string>

#include "framework/igraphics/icontrol.h"
#include "framework/igraphics/ipopupmenu.h"

// Each callback may be empty; its items then do nothing (and read as accent 0, scale 1).
struct SettingsMenuCallbacks {
  std::function<float()> getWindowScale;
  std::function<void(float)> setWindowScale;
  std::function<int()> getAccentColorIndex;
  std::function<void(int)> setAccentColorIndex;
  // Adds the update check's items: "Check for updates" and a separator.
  std::function<void(iplug::igraphics::IPopupMenu&)> buildUpdateItems;
  // Index among the update check's items.
  std::function<void(int)> onUpdateItem;
};

// Owns the menu and takes its choice. Never drawn nor clicked: an empty rectangle, hidden, no
// parameter, deaf to the mouse. Lives as long as the layout that made it.
class SettingsMenuControl : public iplug::igraphics::IControl {
 public:
  // version: the text after "Ulvaren " on the last line; null reads as empty.
  SettingsMenuControl(SettingsMenuCallbacks&& callbacks, const char* version);

  // Fills the menu afresh and opens it at anchor; nothing while the control is not attached.
  void ShowSettingsMenu(const iplug::igraphics::IRECT& anchor);
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* menu, int valIdx) override;
  void Draw(iplug::igraphics::IGraphics&) override {}

  const iplug::igraphics::IPopupMenu& GetMenu() const { return mMenu; }

 private:
  void BuildMenu();

  SettingsMenuCallbacks mCallbacks;
  std::string mVersion;
  iplug::igraphics::IPopupMenu mMenu;
};
