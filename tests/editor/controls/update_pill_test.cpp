// The update pill over a real update check (a maker's folder of the test's own, no network): it
// shows a published version within one frame, sized to its label at the right of its rectangle,
// takes the hover and the click only on the pill, and goes and comes back with the menu's
// "Check for updates".
#include "src/editor/controls/update_pill_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/igraphics/popup_menu_view.h"
#include "framework/igraphics/resources.h"
#include "src/editor/menus/settings_menu.h"
#include "src/editor/menus/update_menu.h"
#include "tests/editor/controls_test_support.h"
#include "tests/editor/local_update_check.h"
#include "tests/igraphics/graphics_fixture.h"
#include "tests/igraphics/launched_urls.h"

namespace {

using halvorsk::controls::UpdatePillControl;
using halvorsk::controls::UpdatePillStyle;
using halvorsk::updates::testing::Feed;
using iplug::igraphics::DrawCall;
using iplug::igraphics::EAlign;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IColor;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;
using iplug::igraphics::test::HeadlessEditor;
using iplug::igraphics::test::LaunchedURLs;
using iplug::igraphics::test::Near;

// The header's pill, as the layout places and styles it.
constexpr IRECT kPillBounds{576.f, 47.f, 736.f, 77.f};
constexpr IColor kFill{255, 252, 120, 92};
constexpr IColor kHoverFill{255, 253, 146, 124};
constexpr IColor kTextColor{255, 10, 10, 10};
// Only the size, font and alignment of this text reach the drawn label. The draw-log check further
// down expects the label's colour to be kTextColor, not the near-white colour given here.
const IText kPillText(11.f, IColor(255, 250, 250, 250), "Roboto-Regular", EAlign::Center);
// Room on both sides of the label together: two thirds of the 30-pixel height.
constexpr float kPadding = 20.f;
// A row of the drawn pill below its corners and above the label.
constexpr float kClearRowY = 55.f;

// Each test writes or publishes a feed, then calls updates.Make before Open. Open passes
// updates.Check(), which dereferences the check that Make creates. Every rectangle the pill
// reports through its resize callback is collected in resizes, in order.
class UpdatePill : public ::testing::Test {
 protected:
  // Calling Open again replaces the whole editor, so one test can rebuild at several scales.
  // Mouse-over is enabled so that OnMouseOver reaches the control and can change the cursor.
  void Open(float scale = 1.f) {
    editor = std::make_unique<HeadlessEditor>(scale, 880, 628);
    editor->g.LoadFont("Roboto-Regular", iplug::igraphics::kRobotoRegularFile);
    editor->g.EnableMouseOver(true);
    pill = editor->Attach(new UpdatePillControl(kPillBounds, UpdatePillStyle{kFill, kHoverFill, kTextColor, kPillText},
                                                &updates.Check(), [this](const IRECT& r) { resizes.push_back(r); }));
  }
  // MeasureText shrinks or grows box to the label's extent. That width plus kPadding predicts the
  // pill's width: a label measuring 90 gives a pill 110 wide.
  float LabelWidth(const std::string& label, const IText& text = kPillText) {
    IRECT box = kPillBounds;
    editor->g.MeasureText(text, label.c_str(), box);
    return box.W();
  }
  // The device column where the fill begins, scanning one row from the pill's right edge leftwards.
  int FilledFrom(float designY, const IColor& fill = kFill) {
    // The design row maps to a device row by flooring. The scan starts at the last device column
    // inside the right edge: at 0.75, ceil(736 × 0.75) − 1 = 551. A non-fill pixel there returns
    // -1, which means no pill on that row.
    const float s = editor->g.GetTotalScale();
    const int y = static_cast<int>(std::floor(designY * s));
    int x = static_cast<int>(std::ceil(kPillBounds.R * s)) - 1;
    if (!Near(editor->Image().GetPixel(x, y), fill)) return -1;
    while (x > 0 && Near(editor->Image().GetPixel(x - 1, y), fill)) --x;
    return x;
  }
  // Counts every pixel close to kFill in the whole image, so zero means no pill fill anywhere.
  int FillPixels() {
    int n = 0;
    for (int y = 0; y < editor->Image().PixelHeight(); ++y)
      for (int x = 0; x < editor->Image().PixelWidth(); ++x) n += Near(editor->Image().GetPixel(x, y), kFill) ? 1 : 0;
    return n;
  }
  // Keeps only the draw-log entries made by this pill, in their order.
  std::vector<DrawCall> PillCalls() {
    std::vector<DrawCall> calls;
    for (const DrawCall& c : editor->g.GetDrawLog())
      if (c.control == pill) calls.push_back(c);
    return calls;
  }
  // Goes through the graphics layer, so hit testing decides which control gets the press, unlike
  // calling pill->OnMouseDown directly.
  void Click(float x, float y) { halvorsk::controls::test::Click(*editor, x, y); }

  // Declared before editor, so the editor, and with it the control holding a pointer into the
  // check, is destroyed first.
  halvorsk::updates::testing::LocalUpdateCheck updates;
  std::unique_ptr<HeadlessEditor> editor;
  UpdatePillControl* pill = nullptr;
  std::vector<IRECT> resizes;
};

// The cache is written before Make, so the check finds it at construction without a Publish. The
// grid then probes every 4 by 3 design pixels of the control. No point may hit or change the
// cursor, and even a direct left-button press on the control must launch nothing.
TEST_F(UpdatePill, WithNothingPublishedItDrawsNothingAndTakesNothing) {
  updates.CacheFeed(Feed("0.4.11"));  // the own version: nothing newer
  updates.Make();
  Open();
  editor->g.EnableDrawLog(true);
  editor->g.DrawFrame();
  EXPECT_TRUE(PillCalls().empty());
  EXPECT_EQ(FillPixels(), 0);
  EXPECT_TRUE(resizes.empty());
  EXPECT_TRUE(pill->GetPillRECT().Empty());
  // The launched list is shared, so earlier launches are cleared before counting.
  LaunchedURLs().clear();
  for (float x = kPillBounds.L; x < kPillBounds.R; x += 4.f) {
    for (float y = kPillBounds.T; y < kPillBounds.B; y += 3.f) {
      ASSERT_FALSE(pill->IsHit(x, y)) << x << "," << y;
      editor->g.OnMouseOver(x, y, IMouseMod());
      ASSERT_EQ(editor->g.GetMouseCursor(), iplug::igraphics::ARROW);
      pill->OnMouseDown(x, y, IMouseMod(true));
    }
  }
  EXPECT_EQ(editor->Image().GetCursor(), iplug::igraphics::ARROW);
  EXPECT_TRUE(LaunchedURLs().empty());
}

TEST_F(UpdatePill, APublishedVersionShowsWithinOneFrameSizedToItsLabel) {
  updates.Make();
  for (float scale : {0.75f, 1.f, 2.f}) {
    SCOPED_TRACE(scale);
    // Publishing the own version before Open makes each fresh editor start with nothing shown.
    // resizes is cleared after Open because it still holds the previous scale's reports.
    updates.Publish(Feed("0.4.11"));
    Open(scale);
    resizes.clear();
    editor->g.DrawFrame();
    ASSERT_EQ(FilledFrom(kClearRowY), -1);

    updates.Publish(Feed("0.5.0"));
    editor->g.EnableDrawLog(true);
    editor->g.DrawFrame();
    editor->Image().WritePNG(iplug::igraphics::test::RenderPath("update_pill_x" + std::to_string(scale) + ".png"));
    // Example: a label 90 wide gives left = 736 − 110 = 626, so at scale 2 the fill should start
    // near device column 1252.
    const float left = kPillBounds.R - (LabelWidth("0.5.0 AVAILABLE") + kPadding);
    EXPECT_NEAR(FilledFrom(kClearRowY), left * scale, 1.0);
    // The frame with nothing newer reported no resize, so the one entry comes from the new version
    // alone.
    ASSERT_EQ(resizes.size(), 1u);
    EXPECT_FLOAT_EQ(resizes[0].L, left);
    EXPECT_EQ(resizes[0].T, kPillBounds.T);
    EXPECT_EQ(resizes[0].R, kPillBounds.R);
    EXPECT_EQ(resizes[0].B, kPillBounds.B);

    // Inset by a tenth of the height at the top and the bottom, corners of a sixth of the rest.
    const std::vector<DrawCall> calls = PillCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, EDrawOp::FillRoundRect);
    EXPECT_EQ(calls[0].color, kFill);
    EXPECT_FLOAT_EQ(calls[0].rect.L, left);
    // With the 30-pixel height, 47 + 3 = 50 and 77 − 3 = 74. The remaining 24 divided by six gives
    // the radius of 4 in args.
    EXPECT_EQ(calls[0].rect.T, 50.f);
    EXPECT_EQ(calls[0].rect.R, 736.f);
    EXPECT_EQ(calls[0].rect.B, 74.f);
    EXPECT_EQ(calls[0].args, std::vector<float>{4.f});
    EXPECT_EQ(calls[1].op, EDrawOp::DrawText);
    EXPECT_EQ(calls[1].text, "0.5.0 AVAILABLE");
    EXPECT_EQ(calls[1].style.mFGColor, kTextColor);
    EXPECT_EQ(calls[1].style.mAlign, EAlign::Center);
    // The label is centred in the same rectangle as the fill, not in the whole control.
    EXPECT_EQ(calls[1].rect, calls[0].rect);
    // In pixels: the fill ends 3 design pixels short of the control's top and bottom (the device
    // rows wholly inside and wholly outside each edge, past the corners and beside the label).
    const int x = static_cast<int>(std::floor((kPillBounds.R - 8.f) * scale));
    const auto filled = [&](int y) { return Near(editor->Image().GetPixel(x, y), kFill); };
    // At scale 0.75, edge 50 lands on 37.5: row 38 must be filled and row 36 not, and the
    // half-covered row 37 is left untested. Edge 74 lands on 55.5, so row 54 is filled and row 56
    // is not.
    EXPECT_TRUE(filled(static_cast<int>(std::ceil(50.f * scale))));
    EXPECT_FALSE(filled(static_cast<int>(std::floor(50.f * scale)) - 1));
    EXPECT_TRUE(filled(static_cast<int>(std::floor(74.f * scale)) - 1));
    EXPECT_FALSE(filled(static_cast<int>(std::ceil(74.f * scale))));
    editor->g.EnableDrawLog(false);
  }
}

// SetText recomputes the pill at once, before any frame: both the second resize and GetPillRECT
// are checked before drawing. The pill is clamped to the 160-wide control, yet its drawn fill
// keeps the inset rows 50 to 74.
TEST_F(UpdatePill, ALargerTextMakesThePillAsWideAsTheControl) {
  updates.CacheFeed(Feed("0.5.0"));
  updates.Make();
  Open();
  editor->g.DrawFrame();
  ASSERT_EQ(resizes.size(), 1u);
  pill->SetText(kPillText.WithSize(40.f));
  // Guards the premise that the label at 40 points is wider than 160.
  ASSERT_GT(LabelWidth("0.5.0 AVAILABLE", kPillText.WithSize(40.f)), kPillBounds.W());
  EXPECT_EQ(pill->GetPillRECT(), kPillBounds);
  ASSERT_EQ(resizes.size(), 2u);
  EXPECT_EQ(resizes[1], kPillBounds);
  editor->g.EnableDrawLog(true);
  editor->g.DrawFrame();
  ASSERT_FALSE(PillCalls().empty());
  EXPECT_EQ(PillCalls()[0].rect, IRECT(576.f, 50.f, 736.f, 74.f));
}

// The hit area's left edge is inclusive and its right edge exclusive. A point of the control left
// of the pill misses, so controls beneath it get that point.
TEST_F(UpdatePill, HoverShowsTheHandOnlyOverThePillAndAClickOpensThePage) {
  updates.CacheFeed(Feed("0.5.0"));
  updates.Make();
  Open();
  editor->g.DrawFrame();
  const IRECT p = pill->GetPillRECT();
  ASSERT_FALSE(p.Empty());
  EXPECT_FALSE(pill->IsHit(p.L - 1.f, p.MH()));  // the rest of the control belongs to what lies beneath
  EXPECT_TRUE(pill->IsHit(p.L, p.T));
  EXPECT_FALSE(pill->IsHit(p.R, p.MH()));

  editor->g.OnMouseOver(p.MW(), p.MH(), IMouseMod());
  EXPECT_EQ(editor->Image().GetCursor(), iplug::igraphics::HAND);
  editor->g.DrawFrame();
  // After a redraw, a point just inside the pill's left edge on the clear row shows the hover
  // fill. Moving off the pill, while still inside the control, restores both the arrow and the
  // plain fill.
  EXPECT_TRUE(Near(editor->Probe(p.L + 3.f, kClearRowY), kHoverFill));
  editor->g.OnMouseOver(p.L - 10.f, p.MH(), IMouseMod());  // still inside the control
  EXPECT_EQ(editor->Image().GetCursor(), iplug::igraphics::ARROW);
  editor->g.DrawFrame();
  EXPECT_TRUE(Near(editor->Probe(p.L + 3.f, kClearRowY), kFill));
  editor->g.OnMouseOver(p.MW(), p.MH(), IMouseMod());
  // Leaving the window while over the pill also resets the cursor.
  editor->g.OnMouseOut();
  EXPECT_EQ(editor->Image().GetCursor(), iplug::igraphics::ARROW);

  LaunchedURLs().clear();
  // A click on the control outside the pill launches nothing. A click on the pill opens the feed's
  // page on the site.
  Click(p.L - 10.f, p.MH());
  EXPECT_TRUE(LaunchedURLs().empty());
  Click(p.MW(), p.MH());
  EXPECT_EQ(LaunchedURLs(), std::vector<std::string>{"https://www.halvorsk.example/releases/ulvaren"});
}

// The menu's update callback passes pill->SetDirty(false) as the pill refresh. Row 12 is "Check
// for updates". The first pass switches the check off: the pill reports an empty rectangle and the
// marker file appears. The second pass switches it back on: the same rectangle returns and the
// marker is gone, each within the one frame after the click.
TEST_F(UpdatePill, CheckForUpdatesInTheMenuTakesThePillAwayWithinOneFrameAndBack) {
  updates.CacheFeed(Feed("0.5.0"));
  updates.Make();
  Open();
  SettingsMenuCallbacks callbacks;
  callbacks.buildUpdateItems = [this](iplug::igraphics::IPopupMenu& m) {
    halvorsk::updates::BuildUpdateItems(updates.Check(), m);
  };
  callbacks.onUpdateItem = [this](int i) {
    halvorsk::updates::OnUpdateItem(updates.Check(), i, [this] { pill->SetDirty(false); });
  };
  auto* menu = editor->Attach(new SettingsMenuControl(std::move(callbacks), "0.4.11"));
  editor->g.DrawFrame();
  const IRECT shown = pill->GetPillRECT();
  ASSERT_FALSE(shown.Empty());

  struct Step {
    bool pillAfter;
  };
  for (const Step step : {Step{false}, Step{true}}) {
    SCOPED_TRACE(step.pillAfter);
    resizes.clear();
    menu->ShowSettingsMenu({700.f, 80.f, 730.f, 100.f});
    const IRECT row = editor->g.GetPopupMenuView()->GetItemRECT(12);
    Click(row.MW(), row.MH());
    editor->g.DrawFrame();
    ASSERT_EQ(resizes.size(), 1u);
    EXPECT_EQ(resizes[0], step.pillAfter ? shown : IRECT());
    EXPECT_EQ(FilledFrom(kClearRowY) >= 0, step.pillAfter);
    EXPECT_EQ(updates.MarkerPresent(), !step.pillAfter);
  }
}

// The second frame returns false because nothing is dirty. The same version with another page
// redraws both calls, but reports no resize since the label is unchanged. The click then opens the
// new page.
TEST_F(UpdatePill, TheSameVersionOnAnotherPageRedrawsWithoutResizing) {
  updates.CacheFeed(Feed("0.5.0"));
  updates.Make();
  Open();
  editor->g.DrawFrame();
  ASSERT_EQ(resizes.size(), 1u);
  EXPECT_FALSE(editor->g.DrawFrame());  // nothing moved

  updates.Publish(Feed("0.5.0", "/releases/ulvaren-0-5"));
  editor->g.EnableDrawLog(true);
  EXPECT_TRUE(editor->g.DrawFrame());
  EXPECT_EQ(PillCalls().size(), 2u);
  EXPECT_EQ(resizes.size(), 1u);
  LaunchedURLs().clear();
  Click(pill->GetPillRECT().MW(), pill->GetPillRECT().MH());
  EXPECT_EQ(LaunchedURLs(), std::vector<std::string>{"https://www.halvorsk.example/releases/ulvaren-0-5"});
}

TEST_F(UpdatePill, LongVersionsAndPagesAndRefusedPages) {
  const std::string longestPage = "/" + std::string(99, 'p');
  struct Case {
    std::string version, page;
    bool shown;
  };
  // Pages are refused past 100 bytes, when they begin with two slashes, or when they contain a
  // space or a backslash.
  const Case kCases[] = {
      {"1000.2000.3000", longestPage, true},  // 14 characters; a page of the largest 100 bytes
      {"0.5.0", longestPage + "p", false},    // 101 bytes
      {"0.5.0", "//elsewhere.example/x", false},
      {"0.5.0", "/a b", false},
      {"0.5.0", "/a\\b", false},
  };
  updates.Make();
  Open();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.page);
    // Publishing the own version first hides the pill, so each case's result stands on its own.
    // The click near the right edge lands inside any shown pill, because pills grow from the
    // right.
    updates.Publish(Feed("0.4.11"));
    editor->g.DrawFrame();
    updates.Publish(Feed(c.version, c.page));
    editor->g.DrawFrame();
    LaunchedURLs().clear();
    Click(kPillBounds.R - 2.f, kPillBounds.MH());
    if (!c.shown) {
      EXPECT_TRUE(pill->GetPillRECT().Empty());
      EXPECT_TRUE(LaunchedURLs().empty());
      continue;
    }
    EXPECT_EQ(pill->GetLabel(), c.version + " AVAILABLE");
    // The width is the label plus padding, capped at the control's 160.
    EXPECT_FLOAT_EQ(pill->GetPillRECT().W(), std::min(LabelWidth(pill->GetLabel()) + kPadding, kPillBounds.W()));
    EXPECT_EQ(LaunchedURLs(), std::vector<std::string>{"https://www.halvorsk.example" + c.page});
  }
}

}  // namespace
