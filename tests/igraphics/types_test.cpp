/*
 * Checks IRECT's geometry helpers on worked rectangles, and IPopupMenu's item indexing, flags and
 * reset; each case states its expected result outright.
 */
#include <gtest/gtest.h>

#include "framework/igraphics/ipopupmenu.h"
#include "framework/igraphics/irect.h"

namespace iplug::igraphics {
namespace {

// A point belongs when L <= x < R and T <= y < B, so a rectangle of zero width or height contains
// nothing, not even its own corner.
TEST(IRECT, ContainsIsHalfOpenAndNeverForTheEmptyRectangle) {
  struct Case {
    IRECT r;
    float x, y;
    bool inside;
  };
  const Case kCases[] = {
      {{10, 20, 30, 40}, 10, 20, true},       // left and top edges belong to it
      {{10, 20, 30, 40}, 29.99f, 39.99f, true},
      {{10, 20, 30, 40}, 30, 25, false},      // right edge does not
      {{10, 20, 30, 40}, 15, 40, false},      // bottom edge does not
      {{10, 20, 30, 40}, 9.99f, 25, false},
      {{0, 0, 0, 0}, 0, 0, false},            // the "no rectangle"
      {{0, 0, 5, 5}, 0, 0, true},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.r.Contains(c.x, c.y), c.inside) << c.r.L << "," << c.r.T << " " << c.x << "," << c.y;
}

TEST(IRECT, HelpersKeepTheirGeometry) {
  const IRECT r(100, 50, 300, 150);
  EXPECT_EQ(r.GetPadded(1.f), IRECT(99, 49, 301, 151));
  // The four-argument form subtracts its first two values from L and T and adds the last two to R
  // and B, so negative values shrink it: 100 - (-10) = 110 and 300 + (-5) = 295.
  EXPECT_EQ(r.GetPadded(-10.f, 0.f, -5.f, 2.f), IRECT(110, 50, 295, 152));
  EXPECT_EQ(r.GetCentredInside(20, 10), IRECT(190, 95, 210, 105));
  // The square's side is the shorter of 200 and 100, centred across the longer side: 200 - 50 =
  // 150 up to 250.
  EXPECT_EQ(r.GetCentredSquare(), IRECT(150, 50, 250, 150));
  EXPECT_EQ(r.Intersect(IRECT(250, 0, 400, 60)), IRECT(250, 50, 300, 60));
  EXPECT_TRUE(r.Intersect(IRECT(300, 50, 400, 150)).Empty());  // touching edges do not overlap
  EXPECT_EQ(r.Union(IRECT()), r);
  // L and T are floored and R and B ceiled, so the result covers every partly covered pixel.
  EXPECT_EQ(IRECT(0.25f, 0.75f, 10.5f, 11.f).GetPixelAligned(), IRECT(0, 0, 11, 11));
}

TEST(IPopupMenu, ChosenIndexCountsSeparatorsAndClearForgetsIt) {
  IPopupMenu menu;
  menu.AddItem("Green", -1, IPopupMenu::Item::kChecked);
  menu.AddSeparator();
  menu.AddItem("Window 1x");
  menu.AddItem("Ulvaren 0.4.11", -1, IPopupMenu::Item::kDisabled);
  ASSERT_EQ(menu.NItems(), 4);
  EXPECT_STREQ(menu.GetItemText(2), "Window 1x");
  EXPECT_EQ(menu.GetItem(2)->GetTag(), -1);
  EXPECT_TRUE(menu.GetItem(0)->GetChecked());
  // The separator takes index 1 like any item, so later indices count it; neither it nor the
  // disabled item can be chosen.
  EXPECT_FALSE(menu.GetItem(1)->GetIsChoosable());
  EXPECT_FALSE(menu.GetItem(3)->GetIsChoosable());
  menu.SetChosenItemIdx(2);
  EXPECT_EQ(menu.GetChosenItem()->GetText(), "Window 1x");
  menu.Clear();
  EXPECT_EQ(menu.NItems(), 0);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  EXPECT_EQ(menu.GetChosenItem(), nullptr);
}

}  // namespace
}  // namespace iplug::igraphics
