// The preset bar on the real plug-in's editor in a real X11 window, under the virtual X server:
// a name typed into Save as through X key events (an umlaut among them) and Return write the
// preset file, and the preset menu, too tall for the window, is scrolled with the wheel buttons
// and a click on a row loads that preset.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/popup_menu_view.h"
#include "framework/vst3/editor_plug_view.h"
#include "src/editor/controls/preset_bar_control.h"
#include "tests/support/private_data_folder.h"
#include "tests/x11/ulvaren_window.h"

// After everything else: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/x11/spare_key.h"

namespace x11test {
namespace {

namespace fs = std::filesystem;
using halvorsk::controls::PresetBarControl;
using halvorsk::controls::PresetBarZone;
using iplug::igraphics::IRECT;

class PresetBarWindow : public UlvarenWindow {
 protected:
  // The editor in the host's window, with the preset bar its layout attached.
  void Open() {
    ASSERT_NO_FATAL_FAILURE(OpenView());
    iplug::igraphics::IGraphics* ui = plug->GetUI();
    for (int i = 0; i < ui->NControls() && bar == nullptr; ++i) bar = dynamic_cast<PresetBarControl*>(ui->GetControl(i));
    ASSERT_NE(bar, nullptr);
    loop.RunFor(100);
  }
  // A click at a design point (the window shows the design at scale 1).
  void Click(float x, float y) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    host.SendMotion(child, px, py, 0, mTime);
    host.SendButton(child, true, Button1, px, py, mTime + 10);
    host.SendButton(child, false, Button1, px, py, mTime + 60);
    mTime += 1000;  // never a double-click
    loop.RunFor(60);
  }
  void Click(PresetBarZone zone) {
    const IRECT r = bar->GetLayout().Zone(zone);
    Click(r.MW(), r.MH());
  }
  void Wheel(unsigned int button, float x, float y) {
    host.SendButton(child, true, button, static_cast<int>(x), static_cast<int>(y), mTime);
    host.SendButton(child, false, button, static_cast<int>(x), static_cast<int>(y), mTime + 10);
    mTime += 100;
  }
  const iplug::igraphics::PopupMenuView* Menu() { return plug->GetUI()->GetPopupMenuView(); }

  ulvaren::testing::PrivateDataFolder data{"x11-preset-bar"};
  PresetBarControl* bar = nullptr;
  Time mTime = 1000;
};

TEST_F(PresetBarWindow, SaveAsTypedThroughKeyEventsWritesThePresetFile) {
  const SpareKey umlaut(host.GetDisplay(), XK_adiaeresis);
  ASSERT_TRUE(umlaut.Made());
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(halvorsk::controls::kZoneSaveAs);
  ASSERT_TRUE(plug->GetUI()->IsTextEntryOpen());
  host.SendKey(child, XK_w, ShiftMask);
  for (KeySym k : {XK_a, XK_r, XK_m, XK_adiaeresis, XK_Return}) host.SendKey(child, k);
  loop.RunFor(150);
  EXPECT_FALSE(plug->GetUI()->IsTextEntryOpen());
  const std::string name = "Warm\xC3\xA4";
  EXPECT_EQ(plug->GetCurrentPresetName(), name);
  EXPECT_TRUE(fs::exists(data.PresetsFolder() / (name + ".ulpreset")));
  EXPECT_EQ(bar->GetPresetNames(), std::vector<std::string>{name});
}

TEST_F(PresetBarWindow, TheWheelScrollsThePresetMenuAndAClickOnARowLoadsIt) {
  for (int i = 1; i <= 60; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Preset %02d", i);
    plug->SavePresetAs(name);
  }
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(halvorsk::controls::kZoneName);
  ASSERT_NE(Menu(), nullptr);
  ASSERT_TRUE(Menu()->IsScrollable());
  const int target = 44;  // "Preset 45"
  ASSERT_TRUE(Menu()->GetItemRECT(target).Empty());
  for (int i = 0; i < 8; ++i) Wheel(Button5, 100, 300);
  loop.RunFor(100);
  const int scrolled = Menu()->GetFirstVisible();
  EXPECT_EQ(scrolled, 24);  // three rows a notch
  Wheel(Button4, 100, 300);
  loop.RunFor(60);
  EXPECT_EQ(Menu()->GetFirstVisible(), scrolled - 3);
  const IRECT row = Menu()->GetItemRECT(target);
  ASSERT_FALSE(row.Empty());
  Click(row.MW(), row.MH());
  EXPECT_EQ(plug->GetUI()->GetPopupMenuView(), nullptr);
  EXPECT_EQ(plug->GetCurrentPresetName(), "Preset 45");
}

}  // namespace
}  // namespace x11test
