// The preset bar on the real plug-in's open editor (headless), its six callbacks bound to the
// plug-in's preset operations, working the real preset store in a data folder of the test's own:
// saving, stepping and loading; the modified mark after a knob change and a tick; deleting; the
// replace question answered in the in-window box; the pre-filled Save-as entry left untouched (or
// with blanks added) or confirmed; a damaged preset; files that vanish; and a typed byte that is no UTF-8.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/image_backend.h"
#include "framework/igraphics/message_box_view.h"
#include "framework/igraphics/popup_menu_view.h"
#include "framework/igraphics/resources.h"
#include "framework/igraphics/text_entry.h"
#include "src/editor/controls/preset_bar_control.h"
#include "src/platform/base64.h"
#include "src/plugin/layout/preset_bar_binding.h"
#include "tests/plugin/local_ulvaren.h"
#include "tests/plugin/state/chunk_bytes.h"
#include "tests/presets/preset_test_support.h"
#include "tests/support/private_data_folder.h"

namespace ulvaren_local {
namespace {

namespace fs = std::filesystem;
using halvorsk::controls::kPresetBarRect;
using halvorsk::controls::kZoneDelete;
using halvorsk::controls::kZoneName;
using halvorsk::controls::kZoneNext;
using halvorsk::controls::kZonePrev;
using halvorsk::controls::kZoneSaveAs;
using halvorsk::controls::PresetBarControl;
using halvorsk::controls::PresetBarStyle;
using halvorsk::controls::PresetBarZone;
using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IKeyPress;
using iplug::igraphics::ImageBackend;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using iplug::igraphics::MessageBoxView;
using presets_test::ReadRaw;

const IMouseMod kLeft(true);

class PresetBarEndToEnd : public LocalUlvaren {
 protected:
  void SetUp() override {
    data = std::make_unique<ulvaren::testing::PrivateDataFolder>("preset-bar");
    folder = data->PresetsFolder();
    Make();
    ASSERT_NE(plug->OpenWindow(nullptr), nullptr);
    ui = plug->GetUI();
    ASSERT_NE(ui, nullptr);
    // What the layout does for the bar: the font, mouse-over, and the bar bound to the plug-in.
    ui->LoadFont("Roboto-Regular", iplug::igraphics::kRobotoRegularFile);
    ui->EnableMouseOver(true);
    bar = new PresetBarControl(kPresetBarRect, PresetBarStyle{}, ulvaren::plugin::PresetBarCallbacksFor(*plug),
                               [this](const IRECT&) { ++settingsMenuOpened; });
    ui->AttachControl(bar);
    // Every box is drawn in the window and answered by a click on one of its buttons.
    Image().SetModalScript([this](IGraphics& g) {
      const MessageBoxView* box = g.GetMessageBox();
      ASSERT_NE(box, nullptr);
      boxes.push_back(box->GetText());
      for (int i = 0; i < box->NButtons(); ++i) {
        const iplug::EMsgBoxResult result = box->GetButtonResult(i);
        if (result == iplug::kOK || result == answer) {
          const IRECT button = box->GetButtonRECT(i);
          g.OnMouseDown(button.MW(), button.MH(), kLeft);
          g.OnMouseUp(button.MW(), button.MH(), kLeft);
          return;
        }
      }
    });
    ui->DrawFrame();
  }
  void TearDown() override {
    Destroy();
    data.reset();
  }

  ImageBackend& Image() { return dynamic_cast<ImageBackend&>(ui->GetBackend()); }
  IRECT Zone(PresetBarZone zone) { return bar->GetLayout().Zone(zone); }
  void Click(float x, float y) {
    ui->OnMouseOver(x, y, {});
    ui->OnMouseDown(x, y, kLeft);
    ui->OnMouseUp(x, y, kLeft);
  }
  void Click(PresetBarZone zone) { Click(Zone(zone).MW(), Zone(zone).MH()); }
  void SaveAs(const std::string& typed) {
    Click(kZoneSaveAs);
    ASSERT_TRUE(ui->IsTextEntryOpen());
    for (int i = 0; i < 100; ++i) ui->OnKeyDown({"", iplug::igraphics::kVK_BACK, {}});
    ui->OnKeyDown({typed, iplug::igraphics::kVK_NONE, {}});
    ui->OnKeyDown({"", iplug::igraphics::kVK_RETURN, {}});
  }
  // Chooses the menu row of the name, as the user does.
  void Choose(const std::string& name) {
    Click(kZoneName);
    ASSERT_TRUE(ui->IsPopupMenuOpen());
    const auto& names = bar->GetPresetNames();
    const auto it = std::find(names.begin(), names.end(), name);
    ASSERT_NE(it, names.end()) << name;
    const IRECT row = ui->GetPopupMenuView()->GetItemRECT(static_cast<int>(it - names.begin()));
    Click(row.MW(), row.MH());
  }
  // The name as the bar draws it at the next frame, if it draws.
  std::string DrawnName() {
    ui->EnableDrawLog(true);
    ui->ClearDrawLog();
    ui->DrawFrame();
    for (const DrawCall& c : ui->GetDrawLog())
      if (c.control == bar && c.op == EDrawOp::DrawText) return c.text;
    return "(not drawn)";
  }
  void LeaveAndComeBack() {
    ui->OnMouseOut();
    ui->OnMouseOver(Zone(kZoneName).MW(), Zone(kZoneName).MH(), {});
  }
  fs::path File(const std::string& name) { return folder / (name + ".ulpreset"); }

  std::unique_ptr<ulvaren::testing::PrivateDataFolder> data;
  fs::path folder;
  IGraphics* ui = nullptr;
  PresetBarControl* bar = nullptr;
  std::vector<std::string> boxes;
  iplug::EMsgBoxResult answer = iplug::kNO;
  int settingsMenuOpened = 0;
};

TEST_F(PresetBarEndToEnd, SavesThreePresetsStepsThroughThemAndLoadsFromTheMenu) {
  ui->SetAllControlsDirty();
  EXPECT_EQ(DrawnName(), "no preset");
  const double kWidths[] = {-40.0, 20.0, 60.0};
  const char* kNames[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    SetPlain(kWidth, kWidths[i]);
    SaveAs(kNames[i]);
    EXPECT_TRUE(fs::exists(File(kNames[i]))) << kNames[i];
    EXPECT_EQ(plug->GetCurrentPresetName(), kNames[i]);
  }
  EXPECT_EQ(bar->GetPresetNames(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(DrawnName(), "C");
  EXPECT_TRUE(boxes.empty());

  struct Step {
    PresetBarZone zone;
    const char* name;
    double width;
  };
  const Step kSteps[] = {{kZoneNext, "A", -40.0}, {kZoneNext, "B", 20.0}, {kZonePrev, "A", -40.0}, {kZonePrev, "C", 60.0}};
  for (const Step& s : kSteps) {
    Click(s.zone);
    EXPECT_EQ(plug->GetCurrentPresetName(), s.name);
    EXPECT_DOUBLE_EQ(Plain(kWidth), s.width) << s.name;
    EXPECT_EQ(DrawnName(), s.name);
  }
  Choose("B");
  EXPECT_EQ(plug->GetCurrentPresetName(), "B");
  EXPECT_DOUBLE_EQ(Plain(kWidth), 20.0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PresetBarEndToEnd, AKnobChangeAndATickBringTheMark) {
  SaveAs("Warm");
  Tick();  // the snapshot of the saved values
  EXPECT_EQ(DrawnName(), "Warm");
  ui->DrawFrame();
  plug->SetParameterFromEditor(kWidth, 35.0);
  Tick();
  EXPECT_EQ(DrawnName(), "Warm*");  // the tick marked the bar for redrawing
  // Saving over it takes the mark away again.
  Click(Zone(halvorsk::controls::kZoneSave).MW(), Zone(halvorsk::controls::kZoneSave).MH());
  Tick();
  EXPECT_EQ(DrawnName(), "Warm");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PresetBarEndToEnd, TwoClicksOnDeleteRemoveTheFile) {
  SaveAs("A");
  SaveAs("B");
  Click(kZoneDelete);
  EXPECT_TRUE(fs::exists(File("B")));
  Click(kZoneDelete);
  EXPECT_FALSE(fs::exists(File("B")));
  EXPECT_TRUE(fs::exists(File("A")));
  EXPECT_EQ(bar->GetPresetNames(), std::vector<std::string>{"A"});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PresetBarEndToEnd, SavingAsAnExistingNameAsksAtTheNextTickInTheWindow) {
  struct Case {
    iplug::EMsgBoxResult answer;
    bool replaced;
  };
  const Case kCases[] = {{iplug::kYES, true}, {iplug::kNO, false}};
  for (const Case& c : kCases) {
    for (const char* name : {"A", "B"}) fs::remove(File(name));
    boxes.clear();
    answer = c.answer;
    SetPlain(kWidth, -40.0);
    SaveAs("A");
    SetPlain(kWidth, 20.0);
    SaveAs("B");
    const std::string before = ReadRaw(File("A"));
    SetPlain(kWidth, 60.0);
    SaveAs("A");
    EXPECT_TRUE(boxes.empty());  // not asked inside the bar's event
    EXPECT_EQ(ReadRaw(File("A")), before);
    Tick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "A preset named \"A\" already exists. Replace it?");
    EXPECT_EQ(ReadRaw(File("A")) != before, c.replaced);
    EXPECT_EQ(plug->GetCurrentPresetName(), c.replaced ? "A" : "B");
    EXPECT_EQ(DrawnName(), c.replaced ? "A" : "B");
    // What the file holds now loads back.
    Choose("A");
    EXPECT_DOUBLE_EQ(Plain(kWidth), c.replaced ? 60.0 : -40.0);
  }
}

TEST_F(PresetBarEndToEnd, LeavingTheUntouchedSaveAsEntryWritesNothingAndEnterSavesOverTheCurrentPreset) {
  struct Case {
    const char* what;
    std::function<void()> close;  // the entry open, pre-filled with "Keep"
    bool saved;
  };
  const float besideX = 650.f, midY = Zone(kZoneSaveAs).MH();
  const auto type = [&](const std::string& typed) { ui->OnKeyDown({typed, iplug::igraphics::kVK_NONE, {}}); };
  const Case kCases[] = {
      {"a click beside it, on the bar's empty middle", [&] { Click(besideX, midY); }, false},
      {"a double-click on Save as",
       [&] {
         ui->OnMouseDblClick(Zone(kZoneSaveAs).MW(), midY, kLeft);
         ui->OnMouseUp(Zone(kZoneSaveAs).MW(), midY, kLeft);
       },
       false},
      {"the window losing focus", [&] { ui->OnFocusLost(); }, false},
      {"Enter", [&] { ui->OnKeyDown({"", iplug::igraphics::kVK_RETURN, {}}); }, true},
      // "Keep " trims to the current name: as untouched, only Enter saves it.
      {"a trailing blank, then a click beside it", [&] { type(" "); Click(besideX, midY); }, false},
      {"a trailing blank, then the window losing focus", [&] { type(" "); ui->OnFocusLost(); }, false},
      {"a trailing blank, then Enter",
       [&] {
         type(" ");
         ui->OnKeyDown({"", iplug::igraphics::kVK_RETURN, {}});
       },
       true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    SetPlain(kWidth, -30.0);
    SaveAs("Keep");
    Tick();
    SetPlain(kWidth, 40.0);
    Tick();
    ASSERT_EQ(DrawnName(), "Keep*");
    const std::string before = ReadRaw(File("Keep"));

    Click(kZoneSaveAs);
    ASSERT_TRUE(ui->IsTextEntryOpen());
    EXPECT_EQ(ui->GetTextEntry()->GetString(), "Keep");
    c.close();
    Tick();
    EXPECT_FALSE(ui->IsTextEntryOpen());
    EXPECT_EQ(ReadRaw(File("Keep")) != before, c.saved);
    EXPECT_EQ(plug->IsCurrentPresetModified(), !c.saved);
    EXPECT_EQ(DrawnName(), c.saved ? "Keep" : "Keep*");
    EXPECT_TRUE(boxes.empty());  // saving under the current name never asks
    EXPECT_EQ(plug->ListPresetNames(), std::vector<std::string>{"Keep"});
    // What the file holds loads back.
    Choose("Keep");
    EXPECT_DOUBLE_EQ(Plain(kWidth), c.saved ? 40.0 : -30.0);
  }
}

TEST_F(PresetBarEndToEnd, ADamagedPresetIsListedAndChangesNothingAndVanishedFilesAreNotListed) {
  SetPlain(kWidth, 20.0);
  SaveAs("Good");
  iplug::IByteChunk chunk;
  ASSERT_TRUE(plug->SerializeState(chunk));
  ulvaren::plugin::test::Bytes state = ulvaren::plugin::test::BytesOf(chunk);
  state.resize(12);  // the tag and the start of the fields: a chunk cut short
  presets_test::WriteRaw(File("Broken"), presets_test::PresetText("Broken", halvorsk::platform::EncodeBase64(state)));
  SetPlain(kWidth, 45.0);

  LeaveAndComeBack();
  EXPECT_EQ(bar->GetPresetNames(), (std::vector<std::string>{"Broken", "Good"}));
  Choose("Broken");
  EXPECT_EQ(boxes, std::vector<std::string>{"Could not load the preset: its state is damaged."});
  EXPECT_DOUBLE_EQ(Plain(kWidth), 45.0);
  EXPECT_EQ(plug->GetCurrentPresetName(), "Good");

  fs::remove(File("Good"));
  LeaveAndComeBack();
  EXPECT_EQ(bar->GetPresetNames(), std::vector<std::string>{"Broken"});
  Click(kZoneName);
  ASSERT_TRUE(ui->IsPopupMenuOpen());
  EXPECT_EQ(bar->GetMenu().NItems(), 1);
}

TEST_F(PresetBarEndToEnd, ATypedByteThatIsNoUtf8ArrivesAsTheReplacementCharacter) {
  const std::string expected = "Bad\xEF\xBF\xBD";
  SetPlain(kWidth, -10.0);
  SaveAs("Bad\xFF");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(plug->GetCurrentPresetName(), expected);
  EXPECT_EQ(plug->ListPresetNames(), std::vector<std::string>{expected});
  EXPECT_TRUE(fs::exists(File(expected)));
  SetPlain(kWidth, 50.0);
  Choose(expected);
  EXPECT_DOUBLE_EQ(Plain(kWidth), -10.0);
  EXPECT_EQ(DrawnName(), expected);
  // Only a caller can complete with such a byte; the store refuses it with its message.
  bar->OnTextEntryCompletion("Bad\xFF", 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Could not save the preset: ", 0), 0u) << boxes[0];
  EXPECT_EQ(plug->ListPresetNames(), std::vector<std::string>{expected});
}

// A name is whatever its file holds: one that is a blank has no ink, and the bar still draws it.
TEST_F(PresetBarEndToEnd, APresetWhoseNameIsABlankIsLoadedAndDrawn) {
  iplug::IByteChunk chunk;
  ASSERT_TRUE(plug->SerializeState(chunk));
  const std::string state = halvorsk::platform::EncodeBase64(ulvaren::plugin::test::BytesOf(chunk));
  fs::create_directories(folder);
  presets_test::WriteRaw(File("Blank"), presets_test::PresetText(" ", state));
  LeaveAndComeBack();
  ASSERT_EQ(bar->GetPresetNames(), std::vector<std::string>{" "});
  Click(kZoneNext);
  EXPECT_EQ(plug->GetCurrentPresetName(), " ");
  EXPECT_EQ(DrawnName(), " ");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PresetBarEndToEnd, TheMenuButtonCallsTheSettingsMenu) {
  Click(halvorsk::controls::kZoneMenu);
  EXPECT_EQ(settingsMenuOpened, 1);
}

}  // namespace
}  // namespace ulvaren_local
