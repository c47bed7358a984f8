// A popup menu taller than the window: it takes the window's height and scrolls by rows (wheel,
// arrow keys, the marks at its edges), rows out of view are neither drawn nor hit, and the
// chosen index still counts every item, separators included. A menu that fits does not scroll.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "framework/igraphics/popup_menu_view.h"
#include "tests/igraphics/graphics_fixture.h"

namespace iplug::igraphics::test {
namespace {

const IMouseMod kLeft(true);
constexpr float kWindowH = 628.f;

class MenuOwner : public IControl {
 public:
  using IControl::IControl;
  void Draw(IGraphics&) override {}
  void OnPopupMenuSelection(IPopupMenu* menu, int) override { chosen.push_back(menu ? menu->GetChosenItemIdx() : -1); }
  std::vector<int> chosen;
};

// 200 rows "Row <index>" by item index, with separators at 50 and 100, opened from a bar at
// the top of an 880 x 628 window.
struct TallMenu : HeadlessEditor {
  TallMenu() : HeadlessEditor(1.f, 880, 628) {
    owner = Attach(new MenuOwner({40, 5, 250, 26}));
    for (int i = 0; i < 200; ++i) {
      if (i == 50 || i == 100)
        menu.AddSeparator();
      else
        menu.AddItem(("Row " + std::to_string(i)).c_str());
    }
    g.CreatePopupMenu(*owner, menu, owner->GetRECT(), 0);
    view = g.GetPopupMenuView();
  }
  void Wheel(float steps, float x = 100.f, float y = 300.f) { g.OnMouseWheel(x, y, {}, steps); }
  void Press(float x, float y) {
    g.OnMouseDown(x, y, kLeft);
    g.OnMouseUp(x, y, kLeft);
  }
  // Every row shown lies inside the window between the marks; every other row is hidden, and a
  // point anywhere in the menu hits only a row shown.
  void ExpectOnlyShownRowsHit() {
    const IRECT menuRect = view->GetRECT();
    for (int i = 0; i < menu.NItems(); ++i) {
      const IRECT row = view->GetItemRECT(i);
      const bool shown = i >= view->GetFirstVisible() && i <= view->GetLastVisible();
      EXPECT_EQ(!row.Empty(), shown) << i;
      if (!shown) continue;
      EXPECT_GE(row.T, menuRect.T + 12.f) << i;
      EXPECT_LE(row.B, menuRect.B - 12.f) << i;
    }
    for (float y = menuRect.T; y < menuRect.B; y += 1.f) {
      const int hit = view->ItemAt(menuRect.MW(), y);
      if (hit < 0) continue;
      EXPECT_GE(hit, view->GetFirstVisible()) << y;
      EXPECT_LE(hit, view->GetLastVisible()) << y;
    }
  }

  MenuOwner* owner;
  IPopupMenu menu;
  const PopupMenuView* view;
};

TEST(PopupMenuScroll, ATallMenuTakesTheWindowAndShowsWhatFitsWithAMarkBelow) {
  TallMenu m;
  ASSERT_TRUE(m.view->IsScrollable());
  EXPECT_EQ(m.view->GetRECT().T, 0.f);
  EXPECT_EQ(m.view->GetRECT().B, kWindowH);
  EXPECT_EQ(m.view->GetFirstVisible(), 0);
  // 628 less the two 12-pixel mark strips holds 27 rows of 22.
  EXPECT_EQ(m.view->GetLastVisible(), 26);
  EXPECT_TRUE(m.view->GetTopMarkRECT().Empty());
  EXPECT_FALSE(m.view->GetBottomMarkRECT().Empty());
  m.ExpectOnlyShownRowsHit();
  // What the old menu put at y 3304, past the window's bottom, cannot be reached.
  EXPECT_TRUE(m.view->GetItemRECT(150).Empty());
  for (float y = 0.f; y < kWindowH; y += 1.f) EXPECT_NE(m.view->ItemAt(100.f, y), 150);
}

TEST(PopupMenuScroll, TheWheelBringsARowIntoViewAndAClickChoosesItByItsItemIndex) {
  TallMenu m;
  int notches = 0;
  while (m.view->GetItemRECT(150).Empty() && notches < 100) {
    m.Wheel(-1.f);
    ++notches;
    m.ExpectOnlyShownRowsHit();
  }
  EXPECT_EQ(notches, (150 - 26 + 2) / 3);  // three rows a notch, from the 27th row shown
  EXPECT_FALSE(m.view->GetTopMarkRECT().Empty());
  const IRECT row = m.view->GetItemRECT(150);
  EXPECT_EQ(m.view->GetHover(), m.view->ItemAt(100.f, 300.f));  // the highlight follows the rows
  m.Press(row.MW(), row.MH());
  EXPECT_EQ(m.owner->chosen, std::vector<int>{150});
  EXPECT_EQ(m.menu.GetChosenItemIdx(), 150);
  EXPECT_STREQ(m.menu.GetChosenItem()->GetText().c_str(), "Row 150");
}

TEST(PopupMenuScroll, TheWheelStopsAtBothEnds) {
  TallMenu m;
  m.Wheel(+1.f);
  EXPECT_EQ(m.view->GetFirstVisible(), 0);
  for (int i = 0; i < 200; ++i) m.Wheel(-1.f);
  EXPECT_EQ(m.view->GetLastVisible(), 199);
  EXPECT_TRUE(m.view->GetBottomMarkRECT().Empty());
  EXPECT_FALSE(m.view->GetTopMarkRECT().Empty());
  m.ExpectOnlyShownRowsHit();
  const int first = m.view->GetFirstVisible();
  m.Wheel(std::numeric_limits<float>::quiet_NaN());
  m.Wheel(0.f);
  EXPECT_EQ(m.view->GetFirstVisible(), first);
  m.Wheel(+1.f);
  EXPECT_EQ(m.view->GetFirstVisible(), first - 3);
  EXPECT_TRUE(m.g.IsPopupMenuOpen());
  EXPECT_TRUE(m.owner->chosen.empty());
}

TEST(PopupMenuScroll, ArrowKeysKeepTheHighlightedRowInViewAndEnterChoosesIt) {
  TallMenu m;
  int presses = 0;
  while (m.view->GetHover() != 150 && presses < 400) {
    m.g.OnKeyDown({"", kVK_DOWN, {}});
    ++presses;
    const IRECT row = m.view->GetItemRECT(m.view->GetHover());
    ASSERT_FALSE(row.Empty()) << m.view->GetHover();
    EXPECT_GE(row.T, 0.f);
    EXPECT_LE(row.B, kWindowH);
  }
  EXPECT_EQ(presses, 149);  // 151 items up to row 150, two of them separators
  m.g.OnKeyDown({"", kVK_RETURN, {}});
  EXPECT_EQ(m.owner->chosen, std::vector<int>{150});

  // Up from the first row wraps to the last, scrolled into view; down again wraps back.
  TallMenu w;
  w.g.OnKeyDown({"", kVK_DOWN, {}});
  w.g.OnKeyDown({"", kVK_UP, {}});
  EXPECT_EQ(w.view->GetHover(), 199);
  EXPECT_EQ(w.view->GetLastVisible(), 199);
  w.g.OnKeyDown({"", kVK_DOWN, {}});
  EXPECT_EQ(w.view->GetHover(), 0);
  EXPECT_EQ(w.view->GetFirstVisible(), 0);
}

TEST(PopupMenuScroll, APressOnAMarkScrollsAPageAndChoosesNothing) {
  TallMenu m;
  const IRECT down = m.view->GetBottomMarkRECT();
  m.Press(down.MW(), down.MH());
  EXPECT_TRUE(m.g.IsPopupMenuOpen());
  EXPECT_TRUE(m.owner->chosen.empty());
  EXPECT_EQ(m.view->GetFirstVisible(), 26);  // the last row shown before is the first now
  const IRECT up = m.view->GetTopMarkRECT();
  ASSERT_FALSE(up.Empty());
  m.Press(up.MW(), up.MH());
  EXPECT_EQ(m.view->GetFirstVisible(), 0);
  EXPECT_TRUE(m.owner->chosen.empty());
  // Without rows above, the top strip is no mark: a press there does nothing.
  m.Press(up.MW(), up.MH());
  EXPECT_TRUE(m.g.IsPopupMenuOpen());
}

TEST(PopupMenuScroll, OnlyTheRowsShownAndTheMarksAreDrawn) {
  TallMenu m;
  for (int i = 0; i < 10; ++i) m.Wheel(-1.f);  // rows 30-56, the separator at 50 among them
  m.g.EnableDrawLog(true);
  m.g.DrawFrame();
  int texts = 0, marks = 0;
  for (const DrawCall& c : m.g.GetDrawLog()) {
    if (c.control != nullptr) continue;
    if (c.op == EDrawOp::DrawText) {
      ++texts;
      EXPECT_GE(c.rect.T, 12.f);
      EXPECT_LE(c.rect.B, kWindowH - 12.f);
    }
    if (c.op == EDrawOp::FillTriangle) ++marks;
  }
  int rowsShown = 0;
  for (int i = m.view->GetFirstVisible(); i <= m.view->GetLastVisible(); ++i) rowsShown += m.menu.GetItem(i)->GetIsSeparator() ? 0 : 1;
  EXPECT_EQ(texts, rowsShown);
  EXPECT_EQ(rowsShown, 27);
  EXPECT_EQ(marks, 2);
}

TEST(PopupMenuScroll, AMenuThatFitsDoesNotScroll) {
  HeadlessEditor e(1.f, 880, 628);
  auto* owner = e.Attach(new MenuOwner({40, 5, 250, 26}));
  IPopupMenu menu;
  for (int i = 0; i < 15; ++i) menu.AddItem(("Item " + std::to_string(i)).c_str());
  e.g.CreatePopupMenu(*owner, menu, owner->GetRECT(), 0);
  const PopupMenuView* view = e.g.GetPopupMenuView();
  EXPECT_FALSE(view->IsScrollable());
  EXPECT_FLOAT_EQ(view->GetRECT().T, 26.f);
  EXPECT_FLOAT_EQ(view->GetRECT().H(), 8.f + 15 * 22.f);
  EXPECT_EQ(view->GetLastVisible(), 14);
  e.g.OnMouseWheel(100.f, 100.f, {}, -1.f);
  EXPECT_EQ(view->GetFirstVisible(), 0);
  EXPECT_TRUE(e.g.IsPopupMenuOpen());
  EXPECT_TRUE(view->GetTopMarkRECT().Empty());
  EXPECT_TRUE(view->GetBottomMarkRECT().Empty());
  EXPECT_TRUE(owner->chosen.empty());
}

}  // namespace
}  // namespace iplug::igraphics::test
