// The zones of the preset bar: the editor's bar to two decimals, the bar without a menu button,
// a bar too narrow for the name field's preferred width, and which zone a point falls in.

#include <gtest/gtest.h>

#include "src/editor/controls/preset_bar_layout.h"
#include "src/editor/controls/preset_bar_style.h"
#include "tests/editor/controls/preset_bar_fixture.h"

namespace halvorsk::controls::test {
namespace {

constexpr float kTwoDecimals = 0.005f;

void ExpectSpan(const IRECT& zone, ZoneSpan expected, float top, float bottom, const char* what) {
  EXPECT_NEAR(zone.L, expected.l, kTwoDecimals) << what;
  EXPECT_NEAR(zone.R, expected.r, kTwoDecimals) << what;
  EXPECT_NEAR(zone.T, top, kTwoDecimals) << what;
  EXPECT_NEAR(zone.B, bottom, kTwoDecimals) << what;
}

TEST(PresetBarLayout, ZonesOfTheEditorsBarWithAndWithoutTheMenuButtonAndWhenNarrow) {
  struct Case {
    const char* what;
    IRECT bounds;
    bool menu;
    float pad;
    ZoneSpan prev, name, next, save, saveAs, del;
    ZoneSpan menuSpan;  // {0, 0}: no menu zone
  };
  // A bar of 300 leaves right - x0 = 224.54, less than the 266.65 the other zones take: the name
  // field falls to the zone height and the buttons run on past the menu button.
  const Case kCases[] = {
      {"editor", {0, 0, 880, 32}, true, 5.76f, kPrevSpan, kNameSpan, kNextSpan, kSaveSpan, kSaveAsSpan, kDeleteSpan,
       kMenuSpan},
      {"no menu", {0, 0, 880, 32}, false, 5.76f, kPrevSpan, kNameSpan, kNextSpan, kSaveSpan, kSaveAsSpan, kDeleteSpan,
       {0, 0}},
      {"narrow", {0, 0, 300, 32}, true, 5.76f, kPrevSpan, {42.75f, 63.23f}, {63.23f, 83.71f}, {93.95f, 163.58f},
       {166.85f, 236.49f}, {239.76f, 309.40f}, {257.05f, 277.53f}},
  };
  for (const Case& c : kCases) {
    const PresetBarLayout layout = GetPresetBarLayout(c.bounds, PresetBarStyle{}, c.menu);
    EXPECT_NEAR(layout.pad, c.pad, kTwoDecimals) << c.what;
    ExpectSpan(layout.Zone(kZonePrev), c.prev, kZoneTop, kZoneBottom, c.what);
    ExpectSpan(layout.Zone(kZoneName), c.name, kZoneTop, kZoneBottom, c.what);
    ExpectSpan(layout.Zone(kZoneNext), c.next, kZoneTop, kZoneBottom, c.what);
    ExpectSpan(layout.Zone(kZoneSave), c.save, kZoneTop, kZoneBottom, c.what);
    ExpectSpan(layout.Zone(kZoneSaveAs), c.saveAs, kZoneTop, kZoneBottom, c.what);
    ExpectSpan(layout.Zone(kZoneDelete), c.del, kZoneTop, kZoneBottom, c.what);
    if (c.menu)
      ExpectSpan(layout.Zone(kZoneMenu), c.menuSpan, kZoneTop, kZoneBottom, c.what);
    else
      EXPECT_TRUE(layout.Zone(kZoneMenu).Empty()) << c.what;
    EXPECT_TRUE(layout.Zone(kZoneNone).Empty()) << c.what;
  }
}

TEST(PresetBarLayout, PadHasAFloorAndTheNameFieldFollowsTheScale) {
  // A bar 8 high: 0.18 x 8 = 1.44 is below the floor of 2, so the zones are 4 high.
  const PresetBarLayout low = GetPresetBarLayout({0, 0, 880, 8}, PresetBarStyle{}, true);
  EXPECT_FLOAT_EQ(low.pad, 2.f);
  EXPECT_FLOAT_EQ(low.Zone(kZoneName).H(), 4.f);
  // Scale 1.5: the name field's preferred width is 315.
  PresetBarStyle wide;
  wide.scale = 1.5f;
  EXPECT_NEAR(GetPresetBarLayout({0, 0, 880, 32}, wide, true).Zone(kZoneName).W(), 315.f, kTwoDecimals);
}

TEST(PresetBarLayout, APointFallsInTheFirstZoneThatHoldsItHalfOpen) {
  struct Case {
    float x, y;
    bool menu;
    PresetBarZone expected;
  };
  const PresetBarLayout editor = GetPresetBarLayout({0, 0, 880, 32}, PresetBarStyle{}, true);
  const float nameLeft = editor.Zone(kZoneName).L;  // the previous arrow's right edge
  const Case kCases[] = {
      {nameLeft - 0.001f, kMidY, true, kZonePrev},
      {nameLeft, kMidY, true, kZoneName},  // an edge belongs to the zone it starts
      {Mid(kNextSpan), kMidY, true, kZoneNext},
      {278.f, kMidY, true, kZoneNone},  // the gap between the next arrow and Save
      {Mid(kSaveSpan), kMidY, true, kZoneSave},
      {Mid(kSaveAsSpan), kMidY, true, kZoneSaveAs},
      {Mid(kDeleteSpan), kMidY, true, kZoneDelete},
      {Mid(kMenuSpan), kMidY, true, kZoneMenu},
      {Mid(kMenuSpan), kMidY, false, kZoneNone},
      {Mid(kNameSpan), 5.7f, true, kZoneNone},   // above the zones
      {Mid(kNameSpan), editor.Zone(kZoneName).B, true, kZoneNone},  // the bottom edge is outside
      {600.f, kMidY, true, kZoneNone},
  };
  for (const Case& c : kCases) {
    const PresetBarLayout layout = GetPresetBarLayout({0, 0, 880, 32}, PresetBarStyle{}, c.menu);
    EXPECT_EQ(PresetBarZoneAt(layout, c.x, c.y), c.expected) << c.x << "," << c.y;
  }
  // Where the narrow bar's Delete button overlaps the menu button, Delete wins.
  const PresetBarLayout narrow = GetPresetBarLayout({0, 0, 300, 32}, PresetBarStyle{}, true);
  EXPECT_EQ(PresetBarZoneAt(narrow, 270.f, kMidY), kZoneDelete);
}

}  // namespace
}  // namespace halvorsk::controls::test
