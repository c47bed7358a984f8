// The settings menu: its items and check marks for the state of the moment, what each choice
// reaches, and the same through the graphics layer's in-window menu (clicks on rows, arrow keys,
// Enter and Escape).
#include "src/editor/menus/settings_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/igraphics/popup_menu_view.h"
#include "src/editor/menus/update_menu.h"
#include "tests/editor/controls_test_support.h"
#include "tests/editor/local_update_check.h"
#include "tests/igraphics/graphics_fixture.h"

namespace {

using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using iplug::igraphics::kVK_DOWN;
using iplug::igraphics::kVK_ESCAPE;
using iplug::igraphics::kVK_RETURN;
using iplug::igraphics::kVK_UP;
using iplug::igraphics::test::HeadlessEditor;
using iplug::igraphics::test::RecordingDelegate;
using Item = IPopupMenu::Item;

// The rectangle every menu in these tests opens from.
constexpr IRECT kAnchor{700.f, 10.f, 730.f, 40.f};

// A menu whose callbacks write what they were asked into a log, over a real update check.
class SettingsMenu : public ::testing::Test {
 protected:
  // Make runs before any menu is shown, since buildUpdateItems dereferences the check it creates.
  // The callbacks read scale and accent at call time, so tests change them between shows.
  SettingsMenu() : editor(1.f, 880, 628) {
    updates.Make();
    menu = editor.Attach(new SettingsMenuControl(Callbacks(), "0.4.11"));
  }

  SettingsMenuCallbacks Callbacks() {
    SettingsMenuCallbacks c;
    c.getWindowScale = [this] { return scale; };
    // Two decimals: 0.75 logs "scale 0.75" and 2 logs "scale 2.00".
    c.setWindowScale = [this](float s) { log.push_back("scale " + RecordingDelegate::Format(s, 2)); };
    c.getAccentColorIndex = [this] { return accent; };
    c.setAccentColorIndex = [this](int i) { log.push_back("accent " + std::to_string(i)); };
    c.buildUpdateItems = [this](IPopupMenu& m) { halvorsk::updates::BuildUpdateItems(updates.Check(), m); };
    // The index is logged before OnUpdateItem sees it, with no pill refresh. Index 1, the
    // separator, is therefore still logged even though it changes nothing.
    c.onUpdateItem = [this](int i) {
      log.push_back("update " + std::to_string(i));
      halvorsk::updates::OnUpdateItem(updates.Check(), i, nullptr);
    };
    return c;
  }
  // The menu is rebuilt on each show, so it reflects the current scale, accent and check state.
  const IPopupMenu& Shown() {
    menu->ShowSettingsMenu(kAnchor);
    EXPECT_TRUE(editor.g.IsPopupMenuOpen());
    return menu->GetMenu();
  }
  void Click(int item) {
    const IRECT r = editor.g.GetPopupMenuView()->GetItemRECT(item);
    halvorsk::controls::test::Click(editor, r.MW(), r.MH());
  }
  void Key(int vk) { editor.g.OnKeyDown(halvorsk::controls::test::Key(vk)); }

  halvorsk::updates::testing::LocalUpdateCheck updates;
  HeadlessEditor editor;
  SettingsMenuControl* menu = nullptr;
  float scale = 1.f;
  int accent = 5;
  std::vector<std::string> log;
};

struct Row {
  const char* text;
  int flags;
};

// The menu as it must read with the given colour index and scale row checked (-1: none) and the
// update check on.
std::vector<Row> ExpectedRows(int checkedColor, int checkedScale) {
  const char* const colors[] = {"Green", "Red", "Orange", "Blue", "Purple", "DAW color"};
  const char* const scales[] = {"Window 0.75x", "Window 1x", "Window 1.5x", "Window 2x"};
  std::vector<Row> rows;
  for (int i = 0; i < 6; ++i) rows.push_back({colors[i], i == checkedColor ? Item::kChecked : Item::kNoFlags});
  rows.push_back({"", Item::kSeparator});
  for (int i = 0; i < 4; ++i) rows.push_back({scales[i], i == checkedScale ? Item::kChecked : Item::kNoFlags});
  rows.push_back({"", Item::kSeparator});
  rows.push_back({"Check for updates", Item::kChecked});
  rows.push_back({"", Item::kSeparator});
  rows.push_back({"Ulvaren 0.4.11", Item::kDisabled});
  return rows;
}

// Every tag is -1, so choices are told apart by index alone.
void ExpectRows(const IPopupMenu& m, const std::vector<Row>& rows) {
  ASSERT_EQ(m.NItems(), static_cast<int>(rows.size()));
  for (int i = 0; i < m.NItems(); ++i) {
    EXPECT_STREQ(m.GetItemText(i), rows[static_cast<std::size_t>(i)].text) << i;
    EXPECT_EQ(m.GetItem(i)->GetFlags(), rows[static_cast<std::size_t>(i)].flags) << i;
    EXPECT_EQ(m.GetItem(i)->GetTag(), -1) << i;
  }
}

TEST_F(SettingsMenu, ItemsCheckTheCurrentAccent) {
  struct Case {
    int accent;
    int checkedRow;
  };
  // Out-of-range accents, -1 and 6, check no colour.
  constexpr Case kCases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {-1, -1}, {6, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.accent);
    accent = c.accent;
    ExpectRows(Shown(), ExpectedRows(c.checkedRow, 1));
  }
}

TEST_F(SettingsMenu, AScaleItemIsCheckedWithinTwoHundredthsOfTheCurrentScale) {
  struct Case {
    float scale;
    int checkedRow;
  };
  // 1.48 and 1.52 themselves lie inside the window in single precision, so the edges are probed
  // a thousandth either side.
  constexpr Case kCases[] = {{0.75f, 0}, {1.f, 1}, {2.f, 3},       {1.3f, -1},     {1.481f, 2},
                             {1.519f, 2}, {1.479f, -1}, {1.521f, -1}, {0.771f, -1}, {1.99f, 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.scale);
    scale = c.scale;
    ExpectRows(Shown(), ExpectedRows(5, c.checkedRow));
  }
}

TEST_F(SettingsMenu, TheUpdateItemShowsTheCheckOff) {
  // Item 0 of the update items switches the check off and writes the marker. Row 12 then shows
  // with no flags: unchecked but still enabled.
  halvorsk::updates::OnUpdateItem(updates.Check(), 0, nullptr);
  ASSERT_TRUE(updates.MarkerPresent());
  const IPopupMenu& m = Shown();
  EXPECT_STREQ(m.GetItemText(12), "Check for updates");
  EXPECT_EQ(m.GetItem(12)->GetFlags(), Item::kNoFlags);
}

TEST_F(SettingsMenu, EachIndexReachesItsCallback) {
  struct Case {
    int chosen;
    const char* call;  // "" for none
  };
  // Row 12 maps to update item 0 and row 13 to item 1. The separators, the version line and the
  // out-of-range 15 reach nothing.
  constexpr Case kCases[] = {
      {-1, ""},          {0, "accent 0"},   {1, "accent 1"},    {2, "accent 2"},   {3, "accent 3"},
      {4, "accent 4"},   {5, "accent 5"},   {6, ""},            {7, "scale 0.75"}, {8, "scale 1.00"},
      {9, "scale 1.50"}, {10, "scale 2.00"}, {11, ""},          {12, "update 0"},  {13, "update 1"},
      {14, ""},          {15, ""},
  };
  Shown();
  // Escape closes the shown menu, so selections are delivered directly as a menu that carries only
  // a chosen index.
  Key(kVK_ESCAPE);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.chosen);
    log.clear();
    IPopupMenu chosen;
    chosen.SetChosenItemIdx(c.chosen);
    menu->OnPopupMenuSelection(&chosen, 0);
    EXPECT_EQ(log, c.call[0] != '\0' ? std::vector<std::string>{c.call} : std::vector<std::string>{});
  }
  log.clear();
  menu->OnPopupMenuSelection(nullptr, 0);  // dismissed
  EXPECT_TRUE(log.empty());
}

// With empty callbacks and no version, the control stays hidden, ignores the mouse and has no
// rectangle or parameter. Its menu lacks the two update rows, so the version line moves to 12 and
// ends with an empty version. Row 8 is "Window 1x". Choosing any index must leave the check
// untouched, which the absent marker confirms.
TEST_F(SettingsMenu, EmptyCallbacksDoNothing) {
  auto* bare = editor.Attach(new SettingsMenuControl(SettingsMenuCallbacks{}, nullptr));
  EXPECT_TRUE(bare->IsHidden());
  EXPECT_TRUE(bare->GetIgnoreMouse());
  EXPECT_TRUE(bare->GetRECT().Empty());
  EXPECT_EQ(bare->GetParamIdx(), iplug::igraphics::kNoParameter);
  bare->ShowSettingsMenu(kAnchor);
  const IPopupMenu& m = bare->GetMenu();
  // No update items; accent 0 and scale 1 are taken as current.
  ASSERT_EQ(m.NItems(), 13);
  EXPECT_TRUE(m.GetItem(0)->GetChecked());
  EXPECT_TRUE(m.GetItem(8)->GetChecked());
  EXPECT_STREQ(m.GetItemText(12), "Ulvaren ");
  for (int k = -1; k <= 15; ++k) {
    IPopupMenu chosen;
    chosen.SetChosenItemIdx(k);
    bare->OnPopupMenuSelection(&chosen, 0);
  }
  EXPECT_FALSE(updates.MarkerPresent());
}

TEST_F(SettingsMenu, ClickedRowsReachTheCallbacksAndOthersNone) {
  struct Case {
    int row;
    const char* call;  // "" for none: the menu then stays open
  };
  // A choice closes the menu, while a click on a separator or the version line leaves it open. Row
  // 12 is clicked once, so the check ends off.
  constexpr Case kCases[] = {{0, "accent 0"}, {3, "accent 3"},    {5, "accent 5"},  {6, ""},
                             {7, "scale 0.75"}, {10, "scale 2.00"}, {11, ""},        {12, "update 0"},
                             {13, ""},         {14, ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row);
    log.clear();
    Shown();
    Click(c.row);
    const bool chose = c.call[0] != '\0';
    EXPECT_EQ(log, chose ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    EXPECT_EQ(editor.g.IsPopupMenuOpen(), !chose);
  }
  EXPECT_TRUE(updates.MarkerPresent());  // "Check for updates" switched the check off
}

TEST_F(SettingsMenu, ArrowKeysAndEnterChooseAndEscapeChoosesNothing) {
  struct Case {
    std::vector<int> keys;
    std::vector<std::string> calls;
  };
  const Case kCases[] = {
      {{kVK_DOWN, kVK_RETURN}, {"accent 0"}},
      // Down past the colours skips the separator.
      {{kVK_DOWN, kVK_DOWN, kVK_DOWN, kVK_DOWN, kVK_DOWN, kVK_DOWN, kVK_DOWN, kVK_RETURN}, {"scale 0.75"}},
      // Up from nothing starts at the bottom, past the version line and the separator.
      {{kVK_UP, kVK_RETURN}, {"update 0"}},
      {{kVK_UP, kVK_UP, kVK_RETURN}, {"scale 2.00"}},
      {{kVK_DOWN, kVK_ESCAPE}, {}},
      {{kVK_RETURN}, {}},  // nothing highlighted yet
  };
  for (const Case& c : kCases) {
    log.clear();
    Shown();
    for (int key : c.keys) Key(key);
    EXPECT_EQ(log, c.calls);
    // Closes a menu that is still open so each case starts from a fresh show.
    if (editor.g.IsPopupMenuOpen()) Key(kVK_ESCAPE);
    EXPECT_FALSE(editor.g.IsPopupMenuOpen());
  }
}

}  // namespace
