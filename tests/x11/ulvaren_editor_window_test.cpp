// The real Ulvaren view in a real X11 window, under a virtual X server: the window follows every
// size the host gives, before or after attached, and its UI scale; a window scale reaches the
// host's frame; and a settings menu attached to the open editor shows its check marks and resizes
// the host's window when "Window 0.75x" is clicked. Every window stays inside the 1280 x 1024
// virtual screen, or it could not be captured.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/popup_menu_view.h"
#include "framework/igraphics/stock_controls.h"
#include "src/editor/menus/settings_menu.h"
#include "src/plugin/layout/settings_menu_binding.h"
#include "tests/x11/ulvaren_window.h"

namespace x11test {
namespace {

using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPanelControl;
using iplug::igraphics::IRECT;

using Image = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
Image Own(cairo_surface_t* s) { return Image(s, &cairo_surface_destroy); }

// What the test lays over the editor's own layout: the design area in one colour and its lower
// right quarter in another, so a probe tells where the scaled drawing puts the design's centre.
constexpr IColor kDesignColor{255, 30, 60, 90};
constexpr IColor kQuarterColor{255, 200, 120, 40};
constexpr unsigned int kDesignRgb = 0x1E3C5Au;
constexpr unsigned int kQuarterRgb = 0xC87828u;

bool NearRgb(unsigned int a, unsigned int b) { return NearColor(a, b, 2); }

class UlvarenInAWindow : public UlvarenWindow {
 protected:
  // The view made and its frame set, not yet attached: the host may give it a size first.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(UlvarenWindow::SetUp());
    view = vst3::Ref<IPlugView>::Adopt(plug->createView("editor"));
    ASSERT_TRUE(view);
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
  }

  void Attach() {
    ASSERT_EQ(view->attached(host.AsParent(), kPlatformTypeX11EmbedWindowID), kResultOk);
    const std::vector<Window> children = host.Children();
    ASSERT_EQ(children.size(), 1u);
    child = children[0];
    IGraphics* ui = plug->GetUI();
    ASSERT_NE(ui, nullptr);
    laidOut = ui->NControls();
    ui->AttachControl(new IPanelControl(ui->GetBounds(), kDesignColor));
    ui->AttachControl(new IPanelControl({440.f, 314.f, 880.f, 628.f}, kQuarterColor));
    loop.RunFor(100);
  }
  int laidOut = 0;  // the layout's own controls
  std::pair<int, int> ViewSize() {
    ViewRect r{};
    EXPECT_EQ(view->getSize(&r), kResultOk);
    return {r.right - r.left, r.bottom - r.top};
  }
  tresult HostSizes(int width, int height) {
    host.Resize(width, height);
    ViewRect r{0, 0, width, height};
    return view->onSize(&r);
  }
  // The child is width x height and the design's centre lies at its centre: the whole design
  // scaled into it, aspect kept.
  void ExpectDrawnAt(int width, int height, const std::string& screenshot) {
    loop.RunFor(100);
    EXPECT_EQ(host.SizeOf(child), std::make_pair(width, height));
    const Image shot = Own(host.Capture(child));
    WriteScreenshot(shot.get(), screenshot);
    EXPECT_TRUE(NearRgb(PixelAt(shot.get(), width / 2 - 3, height / 2 - 3), kDesignRgb));
    EXPECT_TRUE(NearRgb(PixelAt(shot.get(), width / 2 + 3, height / 2 + 3), kQuarterRgb));
    EXPECT_TRUE(NearRgb(PixelAt(shot.get(), 2, 2), kDesignRgb));
    EXPECT_TRUE(NearRgb(PixelAt(shot.get(), width - 3, height - 3), kQuarterRgb));
  }
};

TEST_F(UlvarenInAWindow, TheWindowFollowsEverySizeTheHostGivesBeforeOrAfterAttached) {
  // Before attached: the window opens at the host's size.
  ASSERT_EQ(HostSizes(1100, 785), kResultOk);
  EXPECT_EQ(ViewSize(), std::make_pair(1100, 785));
  ASSERT_NO_FATAL_FAILURE(Attach());
  EXPECT_FLOAT_EQ(plug->GetUI()->GetDrawScale(), 1.25f);
  ExpectDrawnAt(1100, 785, "x11_ulvaren_host_sized_before.png");

  // After: each accepted size at once, the drawing scaled to it.
  struct Case {
    int width, height;    // the host's
    int childW, childH;   // what the view accepts
    float drawScale;
  };
  constexpr Case kCases[] = {{660, 471, 660, 471, 0.75f}, {1000, 714, 1000, 714, 1000.f / 880.f},
                             {1000, 628, 880, 628, 1.f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    ASSERT_EQ(HostSizes(c.width, c.height), kResultOk);
    EXPECT_EQ(ViewSize(), std::make_pair(c.childW, c.childH));
    EXPECT_FLOAT_EQ(plug->GetUI()->GetDrawScale(), c.drawScale);
    ExpectDrawnAt(c.childW, c.childH, "x11_ulvaren_host_sized_" + std::to_string(c.width) + ".png");
  }

  // The menu's window scale reaches the host's frame, which resizes its window and the view.
  plug->SetWindowScale(1.25f);
  loop.RunFor(100);
  ASSERT_FALSE(frame.Resizes().empty());
  EXPECT_EQ(frame.Resizes().back().right - frame.Resizes().back().left, 1100);
  EXPECT_EQ(frame.Resizes().back().bottom - frame.Resizes().back().top, 785);
  EXPECT_EQ(host.SizeOf(host.Id()), std::make_pair(1100, 785));
  ExpectDrawnAt(1100, 785, "x11_ulvaren_window_scale.png");
}

TEST_F(UlvarenInAWindow, TheHostsUiScaleSizesTheWindowAndItFollowsToThePixel) {
  auto scaleSupport = vst3::Ref<IPlugViewContentScaleSupport>::Query(view.get());
  ASSERT_TRUE(scaleSupport);
  ASSERT_NO_FATAL_FAILURE(Attach());
  // The window scale stays 1; the window takes the screen's 1.2 and the host is asked for it.
  ASSERT_EQ(scaleSupport->setContentScaleFactor(1.2f), kResultOk);
  loop.RunFor(100);
  ASSERT_FALSE(frame.Resizes().empty());
  EXPECT_EQ(frame.Resizes().back().right, 1056);
  EXPECT_EQ(frame.Resizes().back().bottom, 754);
  EXPECT_FLOAT_EQ(plug->GetWindowScale(), 1.f);
  ExpectDrawnAt(1056, 754, "x11_ulvaren_ui_scale.png");

  // One pixel more is no new scale at this screen scale, yet the window takes it exactly.
  ASSERT_EQ(HostSizes(1057, 754), kResultOk);
  EXPECT_EQ(ViewSize(), std::make_pair(1057, 754));
  loop.RunFor(100);
  EXPECT_EQ(host.SizeOf(child), std::make_pair(1057, 754));

  // A scale of no use counts as 1: back to the design size.
  ASSERT_EQ(scaleSupport->setContentScaleFactor(std::numeric_limits<float>::quiet_NaN()), kResultOk);
  loop.RunFor(100);
  EXPECT_EQ(frame.Resizes().back().right, 880);
  EXPECT_EQ(frame.Resizes().back().bottom, 628);
  ExpectDrawnAt(880, 628, "x11_ulvaren_ui_scale_none.png");
}

TEST_F(UlvarenInAWindow, TheSettingsMenuShowsItsMarksAndItsScaleResizesTheHostsWindow) {
  ASSERT_NO_FATAL_FAILURE(Attach());
  IGraphics* ui = plug->GetUI();
  auto* menu = static_cast<SettingsMenuControl*>(
      ui->AttachControl(new SettingsMenuControl(ulvaren::plugin::SettingsMenuCallbacksFor(*plug, nullptr), "0.4.11")));

  // The number of bright pixels in a row's check-mark column, as the window shows it.
  auto markPixels = [&](int item) {
    const Image shot = Own(host.Capture(child));
    // The mark's column lies within 5..17 design pixels of the row's left, the text beyond 22.
    const IRECT row = ui->GetPopupMenuView()->GetItemRECT(item);
    const IRECT column = IRECT(row.L + 5.f, row.MH() - 6.f, row.L + 17.f, row.MH() + 6.f).GetScaled(ui->GetTotalScale());
    int bright = 0;
    for (int y = int(column.T); y < int(column.B); ++y) {
      for (int x = int(column.L); x < int(column.R); ++x) {
        const unsigned int p = PixelAt(shot.get(), x, y);
        if (((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) > 150 && (p & 0xFF) > 150) ++bright;
      }
    }
    return bright;
  };
  struct Mark {
    int item;
    bool checked;
  };
  menu->ShowSettingsMenu({20.f, 20.f, 60.f, 40.f});
  loop.RunFor(100);
  WriteScreenshot(Own(host.Capture(child)).get(), "x11_ulvaren_settings_menu.png");
  // "DAW color" and "Window 1x"; "Check for updates" is off under the test harness.
  for (const Mark m : {Mark{0, false}, Mark{5, true}, Mark{7, false}, Mark{8, true}, Mark{12, false}}) {
    EXPECT_EQ(markPixels(m.item) > 5, m.checked) << m.item;
  }

  const IRECT row = ui->GetPopupMenuView()->GetItemRECT(7);
  ASSERT_EQ(menu->GetMenu().GetItemText(7), std::string("Window 0.75x"));
  host.SendButton(child, true, Button1, int(row.MW()), int(row.MH()), 1000);
  host.SendButton(child, false, Button1, int(row.MW()), int(row.MH()), 1050);
  loop.RunFor(150);
  EXPECT_FALSE(ui->IsPopupMenuOpen());
  ASSERT_FALSE(frame.Resizes().empty());
  EXPECT_EQ(frame.Resizes().back().right, 660);
  EXPECT_EQ(frame.Resizes().back().bottom, 471);
  EXPECT_EQ(host.SizeOf(host.Id()), std::make_pair(660, 471));
  EXPECT_FLOAT_EQ(ui->GetDrawScale(), 0.75f);
  ExpectDrawnAt(660, 471, "x11_ulvaren_menu_scaled.png");

  // Opened again, the mark has moved to the new scale; "Orange" then rebuilds the editor.
  menu->ShowSettingsMenu({20.f, 20.f, 60.f, 40.f});
  loop.RunFor(100);
  WriteScreenshot(Own(host.Capture(child)).get(), "x11_ulvaren_settings_menu_scaled.png");
  EXPECT_GT(markPixels(7), 5);
  EXPECT_EQ(markPixels(8), 0);
  const IRECT orange = ui->GetPopupMenuView()->GetItemRECT(2).GetScaled(ui->GetTotalScale());
  host.SendButton(child, true, Button1, int(orange.MW()), int(orange.MH()), 3000);
  host.SendButton(child, false, Button1, int(orange.MW()), int(orange.MH()), 3050);
  loop.RunFor(150);
  EXPECT_EQ(plug->GetAccentColorIndex(), 2);
  EXPECT_EQ(ui->NControls(), laidOut);  // laid out anew: the test's panels and menu are gone
}

}  // namespace
}  // namespace x11test
