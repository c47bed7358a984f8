// The real editor in a real X11 window shows, after every step of a sequence of events, exactly
// what a full redraw of the same state shows: popups (the settings menu, the preset list, a
// message box) opened and closed while the host changes parameters, sections switched, text
// entries opened and closed, a node dragged, and the window scale, the host's size and UI scale
// and the desktop's scale changed under an open popup. The frames run as a host runs them (the
// host's loop, kept pictures and occlusion included); after each step the window as the server
// shows it and the back buffer are compared, pixel for pixel, with the back buffer once every
// control has drawn again. Runs on a screen with room for the editor at 1.5x (x11.repaint and,
// through the socket, x11.repaint_socket).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "src/editor/controls/preset_bar_layout.h"
#include "src/editor/controls/preset_bar_style.h"
#include "src/editor/panels/smoother/smoother_display_control.h"
#include "src/plugin/layout/editor_geometry.h"
#include "tests/support/private_data_folder.h"
#include "tests/x11/ulvaren_window.h"

// After everything else: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/x11/desktop_resources.h"

namespace x11test {
namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using smoother_panel::SmootherDisplayControl;
using namespace ulvaren::plugin;

using Image = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
Image Own(cairo_surface_t* s) { return Image(s, &cairo_surface_destroy); }

// The editor at 1.5x is 1320 x 942 window pixels.
constexpr int kScreenWidthNeeded = 1400;
constexpr int kScreenHeightNeeded = 1000;
// Time for a step's frames, the idle tick's included, to reach the window.
constexpr int kSettleMs = 150;

// A copy of a surface's pixels as they stand now.
Image Copy(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return Own(copy);
}

// Where two images of one size differ: the pixel count and the box around them.
std::string Differences(cairo_surface_t* a, cairo_surface_t* b) {
  const int w = std::min(cairo_image_surface_get_width(a), cairo_image_surface_get_width(b));
  const int h = std::min(cairo_image_surface_get_height(a), cairo_image_surface_get_height(b));
  int count = 0, left = w, top = h, right = -1, bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (PixelAt(a, x, y) == PixelAt(b, x, y)) continue;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  std::ostringstream out;
  out << count << " pixels differ";
  if (count > 0) out << ", within x " << left << ".." << right << ", y " << top << ".." << bottom;
  return out.str();
}

class UlvarenRepaint : public UlvarenWindow {
 protected:
  void SetUp() override {
    Display* display = host.GetDisplay();
    if (DisplayWidth(display, DefaultScreen(display)) < kScreenWidthNeeded ||
        DisplayHeight(display, DefaultScreen(display)) < kScreenHeightNeeded) {
      GTEST_SKIP() << "needs a screen of 1400 x 1000 or more (x11.repaint)";
    }
    ASSERT_NO_FATAL_FAILURE(UlvarenWindow::SetUp());
    // Two presets, "Keep" the current one.
    plug->SavePresetAs("other");
    plug->SavePresetAs("Keep");
    ASSERT_NO_FATAL_FAILURE(OpenView());
    loop.RunFor(kSettleMs);
  }
  void TearDown() override {
    if (plug != nullptr) UlvarenWindow::TearDown();  // skipped: nothing was made
  }

  IGraphics& UI() { return *plug->GetUI(); }
  int ToWindow(float design) { return static_cast<int>(std::floor(design * UI().GetTotalScale())); }

  // ---- what a user does, at design points
  void Move(float x, float y) {
    host.SendMotion(child, ToWindow(x), ToWindow(y), 0, mTime);
    mTime += 100;
  }
  void Click(float x, float y, unsigned int button = Button1) {
    const int px = ToWindow(x), py = ToWindow(y);
    host.SendMotion(child, px, py, 0, mTime);
    host.SendButton(child, true, button, px, py, mTime + 10);
    host.SendButton(child, false, button, px, py, mTime + 60);
    mTime += 1000;  // never a double-click
  }
  void Click(const IRECT& r) { Click(r.MW(), r.MH()); }
  void Drag(float x1, float y1, float x2, float y2) {
    host.SendDrag(child, ToWindow(x1), ToWindow(y1), ToWindow(x2), ToWindow(y2), mTime);
    mTime += 1000;
  }
  void Type(const std::vector<KeySym>& keys) {
    for (KeySym k : keys) host.SendKey(child, k);
  }
  IRECT BarZone(halvorsk::controls::PresetBarZone zone) {
    return halvorsk::controls::GetPresetBarLayout(halvorsk::controls::kPresetBarRect,
                                                  halvorsk::controls::PresetBarStyle{}, true)
        .Zone(zone);
  }
  void OpenSettingsMenu() { Click(BarZone(halvorsk::controls::kZoneMenu)); }
  void OpenPresetList() { Click(BarZone(halvorsk::controls::kZoneName)); }
  // A press outside any popup, on the bare main panel below the Width knob's caption.
  void ClickAside() { Click(400.f, 565.f); }

  // ---- what the host does
  void HostSets(int param, double normalized) {
    ASSERT_EQ(static_cast<Vst::IEditController*>(plug)->setParamNormalized(static_cast<Vst::ParamID>(param), normalized),
              kResultOk);
  }
  void HostSizes(int width, int height) {
    host.Resize(width, height);
    ViewRect r{0, 0, width, height};
    ASSERT_EQ(view->onSize(&r), kResultOk);
  }
  void HostScales(float scale) {
    ASSERT_EQ(vst3::Ref<IPlugViewContentScaleSupport>::Query(view.get())->setContentScaleFactor(scale), kResultOk);
  }

  SmootherDisplayControl* Display4() {
    for (int i = 0; i < UI().NControls(); ++i)
      if (auto* display = dynamic_cast<SmootherDisplayControl*>(UI().GetControl(i))) return display;
    return nullptr;
  }
  float NodeX(int n) { return Display4()->Axes().FreqToX(plug->GetParam(NodeFreqParam(n))->Value()); }
  float NodeY(int n) { return Display4()->Axes().DbToY(plug->GetParam(NodeThresholdParam(n))->Value()); }

  // After the step's frames: the window and the back buffer equal the back buffer after every
  // control drew again.
  void ExpectAsAFullRedraw(const std::string& step) {
    loop.RunFor(kSettleMs);
    const Image shown = Own(host.Capture(child));
    const Image drawn = Copy(UI().GetBackend().GetSurface());
    UI().SetAllControlsDirty();
    loop.RunFor(kSettleMs);
    const Image full = Copy(UI().GetBackend().GetSurface());
    const std::string windowDiff = Differences(shown.get(), full.get());
    const std::string bufferDiff = Differences(drawn.get(), full.get());
    const bool same = CountDifferentPixels(shown.get(), full.get(), 0) == 0 &&
                      CountDifferentPixels(drawn.get(), full.get(), 0) == 0;
    EXPECT_TRUE(same) << step << ": the window against a full redraw: " << windowDiff
                      << "; the back buffer: " << bufferDiff;
    if (!same) {
      std::string name = step;
      std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      WriteScreenshot(shown.get(), "x11_repaint_" + name + "_shown.png");
      WriteScreenshot(full.get(), "x11_repaint_" + name + "_full.png");
    }
  }

  struct Step {
    const char* what;
    std::function<void()> act;
  };
  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      s.act();
      ExpectAsAFullRedraw(s.what);
    }
  }

  ulvaren::testing::PrivateDataFolder data{"x11-repaint"};
  Time mTime = 1000;
};

TEST_F(UlvarenRepaint, PopupsOpenedAndClosedWhileTheHostChangesParameters) {
  Run({
      {"the settings menu opened", [&] { OpenSettingsMenu(); }},
      {"the settings menu closed with Escape", [&] { Type({XK_Escape}); }},
      {"the preset list opened", [&] { OpenPresetList(); }},
      {"the preset list closed by a click aside", [&] { ClickAside(); }},
      {"the settings menu opened again", [&] { OpenSettingsMenu(); }},
      {"the host changes Width under the menu", [&] { HostSets(kWidth, 0.8); }},
      {"the menu closed with Escape after the change", [&] { Type({XK_Escape}); }},
      {"the preset list opened again", [&] { OpenPresetList(); }},
      {"the host changes Width under the list", [&] { HostSets(kWidth, 0.3); }},
      {"the list closed by a click aside after the change", [&] { ClickAside(); }},
      {"a row of the list hovered", [&] {
         OpenPresetList();
         Move(BarZone(halvorsk::controls::kZoneName).MW(), 40.f);
       }},
      {"a preset chosen from the list", [&] { Click(BarZone(halvorsk::controls::kZoneName).MW(), 40.f); }},
  });
}

TEST_F(UlvarenRepaint, PopupsOpenWhileTheWindowScaleTheHostsSizeAndTheScreensScaleChange) {
  DesktopResources desktop;
  Run({
      {"the window at 1.5x", [&] { plug->SetWindowScale(1.5f); }},
      {"the settings menu opened at 1.5x", [&] { OpenSettingsMenu(); }},
      {"the window back to 1x under the menu", [&] { plug->SetWindowScale(1.f); }},
      {"the menu closed at 1x", [&] { Type({XK_Escape}); }},
      {"the preset list opened", [&] { OpenPresetList(); }},
      {"the window at 1.25x under the list", [&] { plug->SetWindowScale(1.25f); }},
      {"the list closed at 1.25x", [&] { ClickAside(); }},
      {"the window back to 1x", [&] { plug->SetWindowScale(1.f); }},
      {"the preset list opened before the host resizes", [&] { OpenPresetList(); }},
      {"the host's window at 1100 x 785 under the list", [&] { HostSizes(1100, 785); }},
      {"the list closed after the resize", [&] { Type({XK_Escape}); }},
      {"the host's window back to 880 x 628", [&] { HostSizes(880, 628); }},
      {"the settings menu opened before the host scales", [&] { OpenSettingsMenu(); }},
      {"the host's UI scale 1.5 under the menu", [&] { HostScales(1.5f); }},
      {"the host's UI scale back to 1", [&] { HostScales(1.f); }},
      {"the menu closed after the host's scales", [&] { Type({XK_Escape}); }},
      {"the preset list opened before the desktop scales", [&] { OpenPresetList(); }},
      {"the desktop at 144 dpi under the list, the host's scale withdrawn", [&] {
         HostScales(0.f);
         desktop.SetDpi(144);
       }},
      {"the desktop back to 96 dpi", [&] { desktop.SetDpi(96); }},
      {"the list closed after the desktop's scales", [&] { Type({XK_Escape}); }},
  });
}

TEST_F(UlvarenRepaint, SectionsTextEntriesANodeDragAndAMessageBox) {
  const IRECT widthCaption = kWidthValueRect;
  Run({
      {"the Smoother switched off by its pill", [&] { Click(kSmootherPillRect); }},
      {"the settings menu opened over the shade", [&] { OpenSettingsMenu(); }},
      {"the host switches Width off under the menu", [&] { HostSets(kWidthActive, 0.0); }},
      {"the menu closed over two shades", [&] { Type({XK_Escape}); }},
      {"the host switches Width on", [&] { HostSets(kWidthActive, 1.0); }},
      {"the Smoother switched on again", [&] { Click(kSmootherPillRect); }},
      {"Save as opened", [&] { Click(BarZone(halvorsk::controls::kZoneSaveAs)); }},
      {"a name typed", [&] { Type({XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_n, XK_e, XK_w}); }},
      {"the host changes Width under the entry", [&] { HostSets(kWidth, 0.6); }},
      {"the entry closed with Escape", [&] { Type({XK_Escape}); }},
      {"the Width caption's entry opened", [&] { Click(widthCaption); }},
      {"a value typed", [&] { Type({XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_2, XK_5}); }},
      {"the entry left by a click aside", [&] { ClickAside(); }},
      {"node 4 dragged", [&] { Drag(NodeX(3), NodeY(3), NodeX(3) - 80.f, NodeY(3) + 40.f); }},
      {"node 4's popup opened", [&] { Click(NodeX(3), NodeY(3), Button3); }},
      {"node 4's popup closed by a click aside", [&] { ClickAside(); }},
      {"Save as \"other\" asks in a box, answered No", [&] {
         Click(BarZone(halvorsk::controls::kZoneSaveAs));
         loop.RunFor(kSettleMs);
         Type({XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_o, XK_t, XK_h, XK_e, XK_r,
               XK_Return});
         // The box asks at the next idle tick and runs its own loop until a key answers it.
         std::thread answer([&] {
           std::this_thread::sleep_for(std::chrono::milliseconds(600));
           host.SendKey(child, XK_Escape);
         });
         loop.RunFor(1200);
         answer.join();
         EXPECT_EQ(UI().GetMessageBox(), nullptr);
       }},
  });
  EXPECT_EQ(plug->GetCurrentPresetName(), "Keep");
}

// At window scales whose edges fall inside pixels, several controls changed in one frame.
TEST_F(UlvarenRepaint, AtScalesBetweenWholePixelsWithSeveralChangesInAFrame) {
  for (const float scale : {1.25f, 1.5f}) {
    SCOPED_TRACE(testing::Message() << "window scale " << scale);
    Run({
        {"the window scaled", [&] { plug->SetWindowScale(scale); }},
        {"the preset bar's zones hovered", [&] {
           Move(BarZone(halvorsk::controls::kZoneSave).MW(), 16.f);
           Move(BarZone(halvorsk::controls::kZoneNext).MW(), 16.f);
         }},
        {"three knobs changed by the host at once", [&] {
           HostSets(kWidth, 0.9);
           HostSets(kLimiterThreshold, 0.4);
           HostSets(kSmootherDepth, 0.7);
         }},
        {"the settings menu opened", [&] { OpenSettingsMenu(); }},
        {"a row of the menu hovered", [&] { Move(800.f, 60.f); }},
        {"two sections switched by the host under the menu", [&] {
           HostSets(kLimiterActive, 0.0);
           HostSets(kWidthActive, 0.0);
         }},
        {"the menu closed", [&] { Type({XK_Escape}); }},
        {"the preset list opened", [&] { OpenPresetList(); }},
        {"the sections back on under the list", [&] {
           HostSets(kLimiterActive, 1.0);
           HostSets(kWidthActive, 1.0);
         }},
        {"the list closed by a click aside", [&] { ClickAside(); }},
        {"Save as opened", [&] { Click(BarZone(halvorsk::controls::kZoneSaveAs)); }},
        {"the host changes Width under the entry", [&] { HostSets(kWidth, 0.2); }},
        {"the entry closed with Escape", [&] { Type({XK_Escape}); }},
        {"node 4 dragged", [&] { Drag(NodeX(3), NodeY(3), NodeX(3) + 60.f, NodeY(3) + 30.f); }},
        {"the window back to 1x", [&] { plug->SetWindowScale(1.f); }},
    });
  }
}

}  // namespace
}  // namespace x11test
