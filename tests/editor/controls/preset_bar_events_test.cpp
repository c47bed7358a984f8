// The preset bar's answers to the mouse and the keyboard, against a recording fake of the preset
// store: stepping with wrap-around, the two-click Delete, the preset menu and its check mark,
// Save and Save as with the name entry, the menu button, and what a missing callback skips.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/igraphics/popup_menu_view.h"
#include "framework/igraphics/text_entry.h"
#include "tests/editor/controls/preset_bar_fixture.h"

namespace halvorsk::controls::test {
namespace {

const std::vector<std::string> kThree = {"Bright", "Dark", "Warm"};

TEST(PresetBarEvents, ClicksStepWithWrapAroundSaveOverTheCurrentPresetAndDimButtonsDoNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::string current;
    std::vector<ZoneSpan> clicks;
    Log expected;
  };
  const Case kCases[] = {
      {"next, next again wraps", kThree, "Dark", {kNextSpan, kNextSpan}, {"load Warm", "load Bright"}},
      {"previous from the first wraps", kThree, "Bright", {kPrevSpan}, {"load Warm"}},
      {"previous steps back", kThree, "Warm", {kPrevSpan, kPrevSpan}, {"load Dark", "load Bright"}},
      {"unknown name, previous", kThree, "Gone", {kPrevSpan}, {"load Warm"}},
      {"unknown name, next", kThree, "Gone", {kNextSpan}, {"load Bright"}},
      {"no name, next", kThree, "", {kNextSpan}, {"load Bright"}},
      {"one preset", {"Warm"}, "Warm", {kNextSpan, kPrevSpan}, {"load Warm", "load Warm"}},
      {"empty list", {}, "", {kNextSpan, kPrevSpan}, {}},
      {"Save with a name saves over it", kThree, "Dark", {kSaveSpan}, {"save Dark"}},
      {"no presets, no name: arrows, name, Save, Delete twice", {}, "",
       {kPrevSpan, kNextSpan, kNameSpan, kSaveSpan, kDeleteSpan, kDeleteSpan}, {}},
      {"the gaps between the zones", kThree, "Dark", {{273.5f, 283.f}, {353.5f, 356.f}, {426.5f, 429.f}}, {}},
  };
  for (const Case& c : kCases) {
    for (const IMouseMod& button : {kLeft, kRight}) {  // every button alike
      BarEditor b;
      b.store.names = c.names;
      b.store.current = c.current;
      for (const ZoneSpan& zone : c.clicks) b.Click(Mid(zone), kMidY, button);
      EXPECT_EQ(b.store.calls, c.expected) << c.what << (button.R ? " (right)" : "");
      EXPECT_FALSE(b.e.g.IsPopupMenuOpen()) << c.what;
      EXPECT_FALSE(b.e.g.IsTextEntryOpen()) << c.what;
    }
  }
}

TEST(PresetBarEvents, DeleteArmsFirstAndDeletesOnTheSecondClickInTheZone) {
  BarEditor b;
  b.store.names = kThree;
  b.store.current = "Dark";
  auto deleteLabel = [&b] { return b.Texts().at(3).text; };
  b.Click(Mid(kDeleteSpan));
  EXPECT_EQ(deleteLabel(), "Sure?");
  EXPECT_TRUE(b.store.calls.empty());

  // Away to Save as and back: disarmed.
  b.Move(Mid(kSaveAsSpan));
  b.Move(Mid(kDeleteSpan));
  EXPECT_EQ(deleteLabel(), "Delete");
  EXPECT_TRUE(b.store.calls.empty());

  // Two clicks without leaving the zone delete, and the list is fetched again.
  const int listsBefore = b.store.lists;
  b.Click(Mid(kDeleteSpan));
  b.Click(Mid(kDeleteSpan) + 5.f);
  EXPECT_EQ(b.store.calls, Log{"delete Dark"});
  EXPECT_GT(b.store.lists, listsBefore);
  EXPECT_EQ(b.bar->GetPresetNames(), (std::vector<std::string>{"Bright", "Warm"}));
  EXPECT_EQ(deleteLabel(), "Delete");
}

TEST(PresetBarEvents, WhatEndsTheArming) {
  struct Case {
    const char* what;
    std::function<void(BarEditor&)> between;  // after the first click
    bool doubleClick;                         // the second press comes as a double-click
    bool deletes;
  };
  const Case kCases[] = {
      {"nothing", [](BarEditor&) {}, false, true},
      {"nothing, a double-click", [](BarEditor&) {}, true, true},
      {"the current preset changed", [](BarEditor& b) { b.store.current = "Warm"; }, false, false},
      {"a click on the bar's empty middle", [](BarEditor& b) { b.Click(600.f); }, false, false},
      {"a click on Save as", [](BarEditor& b) { b.Click(Mid(kSaveAsSpan)); b.Key(kVK_ESCAPE); }, false, false},
      {"the pointer left the bar", [](BarEditor& b) { b.e.g.OnMouseOut(); }, false, false},
      {"the pointer went to the gap beside Delete", [](BarEditor& b) { b.Move(427.5f); }, false, false},
  };
  for (const Case& c : kCases) {
    BarEditor b;
    b.store.names = kThree;
    b.store.current = "Dark";
    b.Click(Mid(kDeleteSpan));
    c.between(b);
    if (c.doubleClick) {
      b.e.g.OnMouseDblClick(Mid(kDeleteSpan), kMidY, kLeft);
      b.e.g.OnMouseUp(Mid(kDeleteSpan), kMidY, kLeft);
    } else {
      b.Click(Mid(kDeleteSpan));
    }
    EXPECT_EQ(b.store.calls, c.deletes ? Log{"delete Dark"} : Log{}) << c.what;
    // Not deleting, the second click armed again, for the name current now.
    if (!c.deletes) { EXPECT_EQ(b.bar->GetArmedDeleteName(), b.store.current) << c.what; }
  }
}

TEST(PresetBarEvents, MenuChecksOnlyTheByteEqualNameAndLoadsTheChoice) {
  BarEditor b;
  b.store.names = {"Warm", "Warm ", "warm"};
  b.store.current = "Warm";
  b.Click(Mid(kNameSpan));
  ASSERT_TRUE(b.e.g.IsPopupMenuOpen());
  const IPopupMenu& menu = b.bar->GetMenu();
  ASSERT_EQ(menu.NItems(), 3);
  const bool kChecked[] = {true, false, false};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(menu.GetItemText(i), b.store.names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(menu.GetItem(i)->GetChecked(), kChecked[i]) << i;
  }
  // The menu hangs from the name field.
  const PopupMenuView* view = b.e.g.GetPopupMenuView();
  EXPECT_NEAR(view->GetRECT().L, kNameSpan.l, 0.01f);
  EXPECT_NEAR(view->GetRECT().T, kZoneBottom, 0.01f);

  const IRECT row = view->GetItemRECT(1);
  b.Click(row.MW(), row.MH());
  EXPECT_EQ(b.store.calls, Log{"load Warm "});

  // Dismissed by a click outside: nothing loads, and the click does not reach the bar.
  b.Click(Mid(kNameSpan));
  b.Click(600.f, 600.f);
  EXPECT_FALSE(b.e.g.IsPopupMenuOpen());
  EXPECT_EQ(b.store.calls, Log{"load Warm "});
  // A choice past the names listed does nothing.
  IPopupMenu stray;
  stray.SetChosenItemIdx(3);
  b.bar->OnPopupMenuSelection(&stray, 0);
  stray.SetChosenItemIdx(-1);
  b.bar->OnPopupMenuSelection(&stray, 0);
  EXPECT_EQ(b.store.calls, Log{"load Warm "});
}

TEST(PresetBarEvents, MenuTextsAreShownAndChosenAsTheyStand) {
  // Names a native menu would read as a separator, a mnemonic or a column, and bytes that are
  // no UTF-8: listed, drawn (cleaned only by the layer), loaded and deleted by their exact bytes.
  const std::vector<std::string> names = {"&Save", "-", "\xFFWarm", "a\tb"};
  for (std::size_t pick = 0; pick < names.size(); ++pick) {
    BarEditor b;
    b.store.names = names;
    b.Click(Mid(kNameSpan));
    ASSERT_TRUE(b.e.g.IsPopupMenuOpen());
    b.e.g.EnableDrawLog(true);
    b.e.g.ClearDrawLog();
    b.e.g.DrawFrame();
    std::vector<std::string> drawn;
    for (const DrawCall& c : b.e.g.GetDrawLog())
      if (c.op == EDrawOp::DrawText && c.control == nullptr) drawn.push_back(c.text);
    EXPECT_EQ(drawn, names);
    for (int i = 0; i < 4; ++i) { EXPECT_TRUE(b.bar->GetMenu().GetItem(i)->GetIsChoosable()) << i; }
    const IRECT row = b.e.g.GetPopupMenuView()->GetItemRECT(static_cast<int>(pick));
    b.Click(row.MW(), row.MH());
    // Current now, it is deleted by its exact bytes too.
    b.Click(Mid(kDeleteSpan));
    b.Click(Mid(kDeleteSpan));
    EXPECT_EQ(b.store.calls, (Log{"load " + names[pick], "delete " + names[pick]}));
  }
}

TEST(PresetBarEvents, SaveAsEntryIsCentredOnTheNameFieldTrimsAndTakesEightyCharacters) {
  const std::string eighty(80, 'x');
  struct Case {
    const char* what;
    std::string current;
    std::vector<IKeyPress> keys;
    Log expected;
  };
  const Case kCases[] = {
      {"two spaces and Enter", "", {{"  ", kVK_NONE, {}}, {"", kVK_RETURN, {}}}, {}},
      {"spaces around", "", {{" Bright ", kVK_NONE, {}}, {"", kVK_RETURN, {}}}, {"save Bright"}},
      {"tabs around", "", {{"\tBright\t", kVK_NONE, {}}, {"", kVK_RETURN, {}}}, {"save Bright"}},
      {"past eighty characters", "", {{eighty + "yyyyy", kVK_NONE, {}}, {"", kVK_RETURN, {}}}, {"save " + eighty}},
      {"Escape", "", {{"Bright", kVK_NONE, {}}, {"", kVK_ESCAPE, {}}}, {}},
      {"pre-filled with the current name", "Warm", {{" 2", kVK_NONE, {}}, {"", kVK_RETURN, {}}}, {"save Warm 2"}},
      {"emptied", "Warm", {{"", kVK_BACK, {}}, {"", kVK_BACK, {}}, {"", kVK_BACK, {}}, {"", kVK_BACK, {}}, {"", kVK_RETURN, {}}}, {}},
  };
  for (const Case& c : kCases) {
    for (const IMouseMod& button : {kLeft, kRight}) {
      BarEditor b;
      b.store.current = c.current;
      if (!c.current.empty()) b.store.names = {c.current};
      b.Click(Mid(kSaveAsSpan), kMidY, button);
      ASSERT_TRUE(b.e.g.IsTextEntryOpen()) << c.what;
      const TextEntry* entry = b.e.g.GetTextEntry();
      EXPECT_EQ(entry->GetString(), c.current);
      EXPECT_EQ(entry->GetMaxChars(), 80);
      // At least 220 wide, centred on the name field (42.75-252.75), as high as the field.
      EXPECT_NEAR(entry->GetRECT().L, 37.75f, 0.01f);
      EXPECT_NEAR(entry->GetRECT().R, 257.75f, 0.01f);
      EXPECT_NEAR(entry->GetRECT().T, kZoneTop, 0.01f);
      EXPECT_NEAR(entry->GetRECT().B, kZoneBottom, 0.01f);
      EXPECT_EQ(entry->GetStyle().mTEBGColor, (IColor{255, 30, 30, 30}));
      for (const IKeyPress& k : c.keys) b.e.g.OnKeyDown(k);
      EXPECT_FALSE(b.e.g.IsTextEntryOpen());
      EXPECT_EQ(b.store.calls, c.expected) << c.what;
      if (!c.expected.empty()) { EXPECT_EQ(b.bar->GetPresetNames(), b.store.names) << "the list is fetched again"; }
    }
  }
}

TEST(PresetBarEvents, TheUntouchedSaveAsEntrySavesOnlyOnEnter) {
  struct Case {
    const char* what;
    std::function<void(BarEditor&)> close;  // the entry open, pre-filled with "Warm"
    Log expected;
  };
  const auto typeTwo = [](BarEditor& b) { b.e.g.OnKeyDown({" 2", kVK_NONE, {}}); };
  const auto typeBlank = [](BarEditor& b) { b.e.g.OnKeyDown({" ", kVK_NONE, {}}); };
  const Case kCases[] = {
      {"Enter saves over the current preset", [](BarEditor& b) { b.Key(kVK_RETURN); }, {"save Warm"}},
      {"a click on the bar's empty middle", [](BarEditor& b) { b.Click(650.f); }, {}},
      {"a double-click on Save as",
       [](BarEditor& b) {
         b.e.g.OnMouseDblClick(Mid(kSaveAsSpan), kMidY, kLeft);
         b.e.g.OnMouseUp(Mid(kSaveAsSpan), kMidY, kLeft);
       },
       {}},
      {"a click on Save", [](BarEditor& b) { b.Click(Mid(kSaveSpan)); }, {}},
      {"the window losing focus", [](BarEditor& b) { b.e.g.OnFocusLost(); }, {}},
      {"a typed name, then a click beside it", [&](BarEditor& b) { typeTwo(b); b.Click(650.f); }, {"save Warm 2"}},
      {"a typed name, then the window losing focus", [&](BarEditor& b) { typeTwo(b); b.e.g.OnFocusLost(); },
       {"save Warm 2"}},
      // Blanks around the current name leave it the current name: a click away still saves nothing.
      {"a trailing blank, then a click beside it", [&](BarEditor& b) { typeBlank(b); b.Click(650.f); }, {}},
      {"blanks at both ends, then the window losing focus",
       [&](BarEditor& b) {
         b.Key(kVK_HOME);
         typeBlank(b);
         b.Key(kVK_END);
         typeBlank(b);
         b.e.g.OnFocusLost();
       },
       {}},
      {"a trailing blank, then Enter", [&](BarEditor& b) { typeBlank(b); b.Key(kVK_RETURN); }, {"save Warm"}},
  };
  for (const Case& c : kCases) {
    BarEditor b;
    b.store.names = {"Warm"};
    b.store.current = "Warm";
    b.Click(Mid(kSaveAsSpan));
    ASSERT_TRUE(b.e.g.IsTextEntryOpen()) << c.what;
    c.close(b);
    EXPECT_FALSE(b.e.g.IsTextEntryOpen()) << c.what;
    EXPECT_EQ(b.store.calls, c.expected) << c.what;
  }
}

TEST(PresetBarEvents, AWideScaleWidensTheEntryAndACompletionIsSavedAsItComes) {
  BarEditor b;
  PresetBarStyle wide;
  wide.scale = 1.5f;
  FakePresetStore store;
  auto* bar = b.e.Attach(new PresetBarControl({0, 100, 880, 132}, wide, store.Callbacks(), nullptr));
  bar->BeginNameEntry();
  ASSERT_TRUE(b.e.g.IsTextEntryOpen());
  const IRECT field = bar->GetLayout().Zone(kZoneName);
  EXPECT_NEAR(b.e.g.GetTextEntry()->GetRECT().W(), 330.f, 0.01f);  // 220 x 1.5 beats the field's 315
  EXPECT_NEAR(b.e.g.GetTextEntry()->GetRECT().MW(), field.MW(), 0.01f);
  b.Key(kVK_ESCAPE);
  // Bytes that are no UTF-8 can only come from a caller, never from typing; the bar passes them
  // on unchanged and leaves the refusal to the store.
  bar->OnTextEntryCompletion("\xFFname", 0);
  bar->OnTextEntryCompletion(nullptr, 0);
  EXPECT_EQ(store.calls, Log{"save \xFFname"});
}

TEST(PresetBarEvents, MenuButtonOpensTheSettingsMenuAtItsZone) {
  BarEditor b;
  b.Click(Mid(kMenuSpan), kMidY, kRight);
  ASSERT_EQ(b.menuAnchors.size(), 1u);
  EXPECT_NEAR(b.menuAnchors[0].L, kMenuSpan.l, 0.01f);
  EXPECT_NEAR(b.menuAnchors[0].R, kMenuSpan.r, 0.01f);
  EXPECT_NEAR(b.menuAnchors[0].T, kZoneTop, 0.01f);
  EXPECT_NEAR(b.menuAnchors[0].B, kZoneBottom, 0.01f);
  BarEditor none(1.f, false);
  none.Click(Mid(kMenuSpan));  // no button there: nothing happens
  EXPECT_TRUE(none.menuAnchors.empty());
}

TEST(PresetBarEvents, TheListIsFetchedOnTheFirstDrawingAndWhenThePointerComesOntoTheZones) {
  BarEditor b;
  b.store.names = kThree;
  b.Frame();
  EXPECT_EQ(b.store.lists, 1);
  b.Frame();
  EXPECT_EQ(b.store.lists, 1);
  b.Move(Mid(kNameSpan));  // from outside the zones
  EXPECT_EQ(b.store.lists, 2);
  b.Move(Mid(kNextSpan));  // from zone to zone
  b.Move(Mid(kNameSpan));
  EXPECT_EQ(b.store.lists, 2);
  b.Move(600.f);
  b.Move(Mid(kSaveSpan));
  EXPECT_EQ(b.store.lists, 3);
  // A preset that appeared meanwhile lights the arrows at the next drawing.
  BarEditor fresh;
  fresh.Frame();
  fresh.store.names = {"New"};
  fresh.Move(Mid(kPrevSpan));
  for (const DrawCall& c : fresh.Frame())
    if (c.op == EDrawOp::FillTriangle) { EXPECT_EQ(c.color, (IColor{255, 250, 250, 250})); }
}

TEST(PresetBarEvents, EmptyCallbacksAreSkipped) {
  HeadlessEditor e(1.f, 880, 628);
  e.g.EnableMouseOver(true);
  auto* bar = e.Attach(new PresetBarControl(kPresetBarRect, PresetBarStyle{}, PresetBarCallbacks{}, nullptr));
  EXPECT_TRUE(e.g.DrawFrame());
  for (const ZoneSpan& zone : {kPrevSpan, kNameSpan, kNextSpan, kSaveSpan, kDeleteSpan, kDeleteSpan, kMenuSpan}) {
    e.g.OnMouseOver(Mid(zone), kMidY, {});
    e.g.OnMouseDown(Mid(zone), kMidY, kLeft);
    e.g.OnMouseUp(Mid(zone), kMidY, kLeft);
  }
  e.g.OnMouseDown(Mid(kSaveAsSpan), kMidY, kLeft);
  e.g.OnMouseUp(Mid(kSaveAsSpan), kMidY, kLeft);
  ASSERT_TRUE(e.g.IsTextEntryOpen());
  e.g.OnKeyDown({"Warm", kVK_NONE, {}});
  e.g.OnKeyDown({"", kVK_RETURN, {}});
  EXPECT_TRUE(bar->GetPresetNames().empty());
  EXPECT_TRUE(e.g.DrawFrame());
}

TEST(PresetBarEvents, ScrollingMenuOfTwoHundredPresetsReachesTheHundredAndFiftieth) {
  std::vector<std::string> names;
  for (int i = 1; i <= 200; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Preset %03d", i);
    names.push_back(name);
  }
  const std::string target = "Preset 150";
  // By the wheel, then a click on the row once it shows.
  {
    BarEditor b;
    b.store.names = names;
    b.Click(Mid(kNameSpan));
    const PopupMenuView* view = b.e.g.GetPopupMenuView();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 100 && view->GetItemRECT(149).Empty(); ++i) b.e.g.OnMouseWheel(100.f, 300.f, {}, -1.f);
    const IRECT row = view->GetItemRECT(149);
    ASSERT_FALSE(row.Empty());
    EXPECT_GE(row.T, 0.f);
    EXPECT_LE(row.B, 628.f);
    b.Click(row.MW(), row.MH());
    EXPECT_EQ(b.store.calls, Log{"load " + target});
  }
  // By the arrow keys and Enter.
  {
    BarEditor b;
    b.store.names = names;
    b.Click(Mid(kNameSpan));
    for (int i = 0; i < 150; ++i) b.Key(kVK_DOWN);
    b.Key(kVK_RETURN);
    EXPECT_EQ(b.store.calls, Log{"load " + target});
  }
}

TEST(PresetBarEvents, AThousandNamesListStepAndDraw) {
  BarEditor b;
  for (int i = 0; i < 1000; ++i) b.store.names.push_back("Preset " + std::to_string(i));
  b.store.current = b.store.names.back();
  b.Click(Mid(kNextSpan));
  EXPECT_EQ(b.store.calls, Log{"load Preset 0"});
  b.Click(Mid(kNameSpan));
  ASSERT_TRUE(b.e.g.IsPopupMenuOpen());
  EXPECT_EQ(b.bar->GetMenu().NItems(), 1000);
  EXPECT_TRUE(b.e.g.DrawFrame());
  b.Key(kVK_UP);  // from nothing highlighted: the last, scrolled into view
  EXPECT_FALSE(b.e.g.GetPopupMenuView()->GetItemRECT(999).Empty());
  b.Key(kVK_RETURN);
  EXPECT_EQ(b.store.calls.back(), "load Preset 999");
}

}  // namespace
}  // namespace halvorsk::controls::test
