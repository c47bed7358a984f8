// The real Ulvaren view on a scaled desktop, under a virtual X server whose resources set
// Xft.dpi (run_with_xvfb.sh --xft-dpi, which names it in XFT_DPI): for every host UI scale (none,
// 1, 2) and every moment the host sizes its window (before attached, after, never), the size the
// view reports, the host's window, the plug-in's window and the drawing agree, the whole editor
// shows and nothing of the host's window shows through. Then a scale changed while open, a host
// that refuses or gives another size, and a state carried from one desktop to another.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/image_backend.h"
#include "src/editor/controls/preset_bar_layout.h"
#include "src/editor/controls/preset_bar_style.h"
#include "src/plugin/layout/editor_geometry.h"
#include "src/plugin/ulvaren.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/host/memory_stream.h"
#include "tests/x11/host_instance.h"
// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include "tests/x11/desktop_resources.h"
#include "tests/x11/x11_test_host.h"

namespace x11test {
namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::ImageBackend;
using iplug::igraphics::IRECT;
using Answer = HostFrame::Answer;
using Size = std::pair<int, int>;

using Image = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
Image Own(cairo_surface_t* s) { return Image(s, &cairo_surface_destroy); }

constexpr float kDesignWidth = 880.f;
constexpr float kDesignHeight = 628.f;
// The host's window in a colour the editor never draws, so any of it that shows is counted.
constexpr unsigned int kHostColor = 0xFF00FF;
// A 24-bit screen shows the editor's pixels as they are; only rounding differs.
constexpr int kTolerance = 2;
// Time enough for a request a change of scale makes; one that has not come by then never does.
constexpr int kRequestWaitMs = 1500;

// The resolution the server's resources were started with (96 without --xft-dpi: none set).
int StartDpi() {
  const char* dpi = std::getenv("XFT_DPI");
  return dpi != nullptr ? std::atoi(dpi) : 0;
}

// A screenshot's file name for a case's description.
std::string ShotName(const std::string& prefix, const std::string& what) {
  std::string name = prefix + what;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name + ".png";
}

Size SizeAt(float scale) {
  return {static_cast<int>(std::lround(kDesignWidth * scale)), static_cast<int>(std::lround(kDesignHeight * scale))};
}

// The two ends of the editor a cropped window loses first: the grip's triangle in the bottom-right
// corner and the preset bar's menu icon at the top right.
std::vector<IRECT> CornerFeatures() {
  using namespace halvorsk::controls;
  return {ulvaren::plugin::kGripRect, GetPresetBarLayout(kPresetBarRect, PresetBarStyle{}, true).Zone(kZoneMenu)};
}

// The area holds more than one colour: something is drawn there, not only a background.
bool ShowsSomething(cairo_surface_t* image, int x, int y, int width, int height) {
  const unsigned int first = PixelAt(image, x, y);
  for (int row = y; row < y + height; ++row) {
    for (int col = x; col < x + width; ++col) {
      if (!NearColor(PixelAt(image, col, row), first, 8)) return true;
    }
  }
  return false;
}

// The editor of a new instance drawn headless into a window of this size on a screen of this
// scale, scaled to fit it as the plug-in does.
Image ReferenceEditor(Size window, float screenScale) {
  auto* reference = new Ulvaren(iplug::InstanceInfo{});
  cairo_surface_t* surface = nullptr;
  {
    const float drawScale = std::min(static_cast<float>(window.second) / (screenScale * kDesignHeight),
                                     static_cast<float>(window.first) / (screenScale * kDesignWidth));
    IGraphics graphics(*reference, static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight), 60, drawScale);
    auto backend = std::make_unique<ImageBackend>(1, 1);
    backend->SetScreenScale(screenScale);
    graphics.SetBackend(std::move(backend));
    reference->mLayoutFunc(&graphics);
    graphics.DrawFrame();
    surface = cairo_surface_reference(graphics.GetBackend().GetSurface());
  }
  reference->release();
  return Own(surface);
}

// One instance as a host runs it: made and initialised, its view made with the frame set, and the
// host's own window (mapped, in the host's colour) that the view's window goes into.
class HostedEditor {
 public:
  HostedEditor() {
    context.OfferRunLoop(&loop);
    plug = new Ulvaren(iplug::InstanceInfo{});
    EXPECT_TRUE(InitializeLikeAHost(*plug, context.Unknown(), &handler));
    host.SetBackground(kHostColor);
    view = vst3::Ref<IPlugView>::Adopt(plug->createView("editor"));
    EXPECT_TRUE(view);
    EXPECT_EQ(view->setFrame(&frame), kResultOk);
  }
  ~HostedEditor() {
    if (child != 0) Detach();
    EXPECT_EQ(view->setFrame(nullptr), kResultOk);
    view.Reset();
    EXPECT_EQ(TerminateLikeAHost(*plug), 0u);
  }
  HostedEditor(const HostedEditor&) = delete;
  HostedEditor& operator=(const HostedEditor&) = delete;

  void SetHostScale(float scale) {
    EXPECT_EQ(vst3::Ref<IPlugViewContentScaleSupport>::Query(view.get())->setContentScaleFactor(scale), kResultOk);
  }
  Size ViewSize() {
    ViewRect r{};
    EXPECT_EQ(view->getSize(&r), kResultOk);
    return {r.right - r.left, r.bottom - r.top};
  }
  // As a host opens the editor: its window takes the size the view reports, then the view goes in.
  void OpenAtTheReportedSize() {
    const Size size = ViewSize();
    host.Resize(size.first, size.second);
    Attach();
  }
  void Attach() {
    ASSERT_EQ(view->attached(host.AsParent(), kPlatformTypeX11EmbedWindowID), kResultOk);
    const std::vector<Window> children = host.Children();
    ASSERT_EQ(children.size(), 1u);
    child = children[0];
  }
  void Detach() {
    EXPECT_EQ(view->removed(), kResultOk);
    child = 0;
  }
  // As a user's drag does: the size goes through checkSizeConstraint, the host's window takes
  // what comes back and the view is told. The size taken.
  Size HostResizes(Size wanted) {
    ViewRect r{0, 0, wanted.first, wanted.second};
    EXPECT_EQ(view->checkSizeConstraint(&r), kResultOk);
    host.Resize(r.right, r.bottom);
    EXPECT_EQ(view->onSize(&r), kResultOk);
    return {r.right, r.bottom};
  }
  std::vector<std::uint8_t> SaveState() {
    vst3::testhost::MemoryStream stream;
    EXPECT_EQ(static_cast<Vst::IComponent*>(plug)->getState(&stream), kResultOk);
    return stream.Contents();
  }
  void RestoreState(std::vector<std::uint8_t> bytes) {
    vst3::testhost::MemoryStream stream(0, std::move(bytes));
    EXPECT_EQ(static_cast<Vst::IComponent*>(plug)->setState(&stream), kResultOk);
  }

  // The host's window has the size the view reports and the plug-in's window exactly covers it,
  // showing the whole editor drawn for this screen scale, scaled to fit.
  void ExpectWholeEditorShown(float screenScale, const std::string& screenshot) {
    loop.RunFor(150);
    const Size window = host.SizeOf(host.Id());
    EXPECT_EQ(ViewSize(), window);
    EXPECT_EQ(host.SizeOf(child), window);
    EXPECT_FLOAT_EQ(plug->GetUI()->GetPlatformWindowScale(), screenScale);
    const Image shot = Own(host.Capture(host.Id()));
    WriteScreenshot(shot.get(), screenshot);
    EXPECT_EQ(CountPixelsOf(shot.get(), kHostColor), 0) << "the host's window shows through";
    const Image reference = ReferenceEditor(window, screenScale);
    const float scale = std::min(window.first / kDesignWidth, window.second / kDesignHeight);
    for (const IRECT& feature : CornerFeatures()) {
      const IRECT area = feature.GetScaled(scale).GetPixelAligned();
      const int x = static_cast<int>(area.L), y = static_cast<int>(area.T);
      const int w = static_cast<int>(area.W()), h = static_cast<int>(area.H());
      EXPECT_TRUE(ShowsSomething(reference.get(), x, y, w, h)) << "no feature at " << feature.L << "," << feature.T;
      EXPECT_EQ(CountDifferentPixelsIn(shot.get(), reference.get(), x, y, w, h, kTolerance), 0)
          << "the editor's corner at " << feature.L << "," << feature.T << " is not where the window shows it";
    }
  }

  PollRunLoop loop;
  vst3::testhost::FakeHostContext context;
  vst3::testhost::RecordingComponentHandler handler;
  Ulvaren* plug = nullptr;
  HostWindow host{1, 1};
  HostFrame frame{host, &loop};
  vst3::Ref<IPlugView> view;
  Window child = 0;
};

class UlvarenOnADesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (StartDpi() <= 0) GTEST_SKIP() << "runs under tests/x11/run_with_xvfb.sh --xft-dpi DPI";
  }
};

TEST_F(UlvarenOnADesktop, TheReportedSizeTheWindowsAndTheDrawingAgreeWhateverTheHostDoes) {
  const float desktopScale = static_cast<float>(StartDpi()) / 96.f;
  enum HostResize { kBeforeAttached, kAfterAttached, kNever };
  constexpr const char* kResizeNames[] = {"before", "after", "never"};
  // 0: the host gives no UI scale of its own.
  constexpr float kHostScales[] = {0.f, 1.f, 2.f};
  // The host's window grows by this much when it is resized, as a user's drag might.
  constexpr float kGrowth = 1.25f;
  for (const float hostScale : kHostScales) {
    for (const HostResize resize : {kBeforeAttached, kAfterAttached, kNever}) {
      const std::string name = "dpi" + std::to_string(StartDpi()) + "_host" + std::to_string(int(hostScale * 100)) +
                               "_resized_" + kResizeNames[resize];
      SCOPED_TRACE(name);
      HostedEditor editor;
      if (hostScale > 0.f) editor.SetHostScale(hostScale);
      const float screenScale = hostScale > 0.f ? hostScale : desktopScale;
      // 880 x 628 times the screen's scale, before anything is open.
      const Size reported = editor.ViewSize();
      EXPECT_EQ(reported, SizeAt(screenScale));
      editor.host.Resize(reported.first, reported.second);
      const Size grown = SizeAt(screenScale * kGrowth);
      if (resize == kBeforeAttached) editor.HostResizes(grown);
      ASSERT_NO_FATAL_FAILURE(editor.Attach());
      if (resize == kAfterAttached) editor.HostResizes(grown);
      editor.ExpectWholeEditorShown(screenScale, "x11_desktop_" + name + ".png");
      EXPECT_TRUE(editor.frame.Resizes().empty()) << "nothing to ask: the host's window was right";
      EXPECT_NEAR(editor.plug->GetWindowScale(), resize == kNever ? 1.f : kGrowth, 0.01f);
    }
  }
}

TEST_F(UlvarenOnADesktop, AScaleChangedWhileOpenAsksTheHostOnceAndTheEditorFollowsItsAnswer) {
  struct Case {
    const char* what;
    int dpiBefore;
    float hostScaleBefore;  // 0: none
    int dpiAfter;           // 0: unchanged
    float hostScaleAfter;   // 0: unchanged
    Answer answer;
    Size asked;   // of the host, 0 x 0: nothing
    Size window;  // the host's and the editor's afterwards
    float screenScale;
  };
  const Case kCases[] = {
      {"the desktop doubles", 96, 0.f, 192, 0.f, Answer::kTakes, {1760, 1256}, {1760, 1256}, 2.f},
      {"the desktop shrinks", 192, 0.f, 144, 0.f, Answer::kTakes, {1320, 942}, {1320, 942}, 1.5f},
      {"the host's scale comes", 96, 0.f, 0, 2.f, Answer::kTakes, {1760, 1256}, {1760, 1256}, 2.f},
      {"the host's scale falls to 1", 192, 2.f, 0, 1.f, Answer::kTakes, {880, 628}, {880, 628}, 1.f},
      {"the desktop doubles, the host refuses", 96, 0.f, 192, 0.f, Answer::kRefuses, {1760, 1256}, {880, 628}, 2.f},
      {"the host's scale doubles, then it refuses", 96, 1.f, 0, 2.f, Answer::kRefuses, {1760, 1256}, {880, 628}, 2.f},
      {"the desktop doubles, the host gives less", 96, 0.f, 192, 0.f, Answer::kGivesOther, {1760, 1256}, {1100, 785},
       2.f},
      {"the desktop changes under the host's scale", 96, 1.f, 192, 0.f, Answer::kTakes, {0, 0}, {880, 628}, 1.f},
  };
  DesktopResources desktop;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    desktop.SetDpi(c.dpiBefore);
    HostedEditor editor;
    if (c.hostScaleBefore > 0.f) editor.SetHostScale(c.hostScaleBefore);
    ASSERT_NO_FATAL_FAILURE(editor.OpenAtTheReportedSize());
    editor.loop.RunFor(100);
    ASSERT_TRUE(editor.frame.Resizes().empty());
    editor.frame.AnswerWith(c.answer, c.window.first, c.window.second);
    if (c.dpiAfter > 0) desktop.SetDpi(c.dpiAfter);
    if (c.hostScaleAfter > 0.f) editor.SetHostScale(c.hostScaleAfter);
    editor.loop.RunFor(kRequestWaitMs);
    if (c.asked.first == 0) {
      EXPECT_TRUE(editor.frame.Resizes().empty());
    } else {
      ASSERT_EQ(editor.frame.Resizes().size(), 1u);
      const ViewRect& asked = editor.frame.Resizes()[0];
      EXPECT_EQ(Size(asked.right - asked.left, asked.bottom - asked.top), c.asked);
    }
    EXPECT_EQ(editor.host.SizeOf(editor.host.Id()), c.window);
    editor.ExpectWholeEditorShown(c.screenScale, ShotName("x11_desktop_change_", c.what));
  }
}

// A host's UI scale of no use (zero, not finite, negative, beyond any screen's) is no scale at all,
// given before the window opens or while it is open: the desktop's scale stands, nothing is asked,
// and a later change of the desktop is followed. One of no use after a usable one withdraws it.
TEST_F(UlvarenOnADesktop, AHostScaleOfNoUseLeavesTheDesktopsScaleStanding) {
  // It sets the desktop it needs itself: one of the runs at the three resolutions is enough.
  if (StartDpi() != 192) GTEST_SKIP() << "runs in the 192 dpi run";
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float usableFirst;  // a host scale given while open before the hostile one; 0: none
    float hostile;
    bool beforeAttached;
    Size asked;  // of the host by the hostile scale, 0 x 0: nothing
  };
  constexpr Case kCases[] = {
      {0.f, 0.f, true, {0, 0}},     {0.f, kNaN, true, {0, 0}},   {0.f, -2.f, true, {0, 0}},  {0.f, 5.f, true, {0, 0}},
      {0.f, 0.f, false, {0, 0}},    {0.f, kNaN, false, {0, 0}},  {0.f, -2.f, false, {0, 0}}, {0.f, 5.f, false, {0, 0}},
      {1.f, kNaN, false, {1760, 1256}},
  };
  DesktopResources desktop;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "host scale " << c.hostile << (c.beforeAttached ? " before attached" : " while open")
                                    << (c.usableFirst > 0.f ? " after 1" : ""));
    desktop.SetDpi(192);
    HostedEditor editor;
    if (c.beforeAttached) editor.SetHostScale(c.hostile);
    EXPECT_EQ(editor.ViewSize(), Size(1760, 1256));
    ASSERT_NO_FATAL_FAILURE(editor.OpenAtTheReportedSize());
    std::size_t asked = 0;
    if (c.usableFirst > 0.f) {
      editor.SetHostScale(c.usableFirst);
      editor.loop.RunFor(100);
      ASSERT_EQ(editor.frame.Resizes().size(), ++asked);
    }
    if (!c.beforeAttached) editor.SetHostScale(c.hostile);
    editor.loop.RunFor(kRequestWaitMs);
    if (c.asked.first > 0) {
      ASSERT_EQ(editor.frame.Resizes().size(), ++asked);
      EXPECT_EQ(Size(editor.frame.Resizes().back().right, editor.frame.Resizes().back().bottom), c.asked);
    }
    EXPECT_EQ(editor.frame.Resizes().size(), asked) << "nothing more to ask: the desktop's scale stands";
    editor.ExpectWholeEditorShown(2.f, "x11_desktop_no_use_host_scale.png");

    // The desktop is still followed.
    desktop.SetDpi(96);
    editor.loop.RunFor(kRequestWaitMs);
    ASSERT_EQ(editor.frame.Resizes().size(), asked + 1);
    EXPECT_EQ(Size(editor.frame.Resizes().back().right, editor.frame.Resizes().back().bottom), Size(880, 628));
    editor.ExpectWholeEditorShown(1.f, "x11_desktop_no_use_host_scale_then_96.png");
  }
}

// A host that asked getSize, then learnt of another scale and attached without asking again, has
// a window of the old size: it is asked once for the new one.
TEST_F(UlvarenOnADesktop, AScaleThatChangesBetweenGetSizeAndAttachedIsAskedForOnce) {
  struct Case {
    const char* what;
    int dpiAfter;          // 0: unchanged
    float hostScaleAfter;  // 0: none given
    Size asked;
    float screenScale;
  };
  constexpr Case kCases[] = {{"the host's scale", 0, 2.f, {1760, 1256}, 2.f},
                             {"the desktop's", 144, 0.f, {1320, 942}, 1.5f}};
  DesktopResources desktop;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    desktop.SetDpi(96);
    HostedEditor editor;
    const Size told = editor.ViewSize();
    EXPECT_EQ(told, Size(880, 628));
    editor.host.Resize(told.first, told.second);
    if (c.dpiAfter > 0) desktop.SetDpi(c.dpiAfter);
    if (c.hostScaleAfter > 0.f) editor.SetHostScale(c.hostScaleAfter);
    ASSERT_NO_FATAL_FAILURE(editor.Attach());
    editor.loop.RunFor(kRequestWaitMs);
    ASSERT_EQ(editor.frame.Resizes().size(), 1u);
    EXPECT_EQ(Size(editor.frame.Resizes()[0].right, editor.frame.Resizes()[0].bottom), c.asked);
    editor.ExpectWholeEditorShown(c.screenScale, ShotName("x11_desktop_between_", c.what));
  }
}

TEST_F(UlvarenOnADesktop, AStateSavedOnOneDesktopOpensAtTheSameWindowScaleOnAnother) {
  struct Case {
    int savedDpi;
    float windowScale;
    int restoredDpi;
    Size window;  // reported and opened on the second desktop
  };
  constexpr Case kCases[] = {{192, 1.f, 96, {880, 628}},
                             {96, 1.f, 192, {1760, 1256}},
                             {192, 1.5f, 96, {1320, 942}},
                             {144, 0.75f, 192, {1320, 942}}};
  DesktopResources desktop;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.savedDpi << " dpi at " << c.windowScale << " to " << c.restoredDpi << " dpi");
    desktop.SetDpi(c.savedDpi);
    std::vector<std::uint8_t> state;
    {
      HostedEditor saved;
      ASSERT_NO_FATAL_FAILURE(saved.OpenAtTheReportedSize());
      if (c.windowScale != 1.f) saved.plug->SetWindowScale(c.windowScale);
      saved.loop.RunFor(100);
      // Saved with the editor closed: the size kept for the next opening, without the screen's scale.
      saved.Detach();
      state = saved.SaveState();
    }
    desktop.SetDpi(c.restoredDpi);
    HostedEditor restored;
    restored.RestoreState(state);
    EXPECT_EQ(restored.ViewSize(), c.window);
    ASSERT_NO_FATAL_FAILURE(restored.OpenAtTheReportedSize());
    EXPECT_FLOAT_EQ(restored.plug->GetWindowScale(), c.windowScale);
    restored.ExpectWholeEditorShown(static_cast<float>(c.restoredDpi) / 96.f,
                                    "x11_desktop_state_" + std::to_string(c.savedDpi) + "_to_" +
                                        std::to_string(c.restoredDpi) + ".png");
  }
}

}  // namespace
}  // namespace x11test
