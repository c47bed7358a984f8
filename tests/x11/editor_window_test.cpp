// The editor in a real X11 window, under a virtual X server: a host of ours (its window, a UI
// loop that waits on descriptors and timers, a plug frame) opens the test plug-in's view, lets it
// draw, sends input as the server delivers it, compares screenshots with the headless render of
// the same scene, resizes from both sides and detaches, leaving nothing behind.

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/igraphics/image_backend.h"
#include "framework/igraphics/x11_backend.h"
#include "framework/vst3/editor_plug_view.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/x11/host_instance.h"
#include "tests/x11/scene_plug.h"
#include "tests/x11/x11_test_host.h"

namespace x11test {
namespace {

using namespace iplug::igraphics;
using vst3::testhost::FakeHostContext;
using vst3::testhost::HandlerCall;
using vst3::testhost::RecordingComponentHandler;
using iplug::EMsgBoxResult;
using iplug::kNO;
using iplug::kYES;

using Image = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Image Own(cairo_surface_t* s) { return Image(s, &cairo_surface_destroy); }

// The scene drawn headless at scale (and screen scale) with the given normalised values.
Image ReferenceRender(float scale, const std::vector<double>& values, float screenScale = 1.f) {
  auto* ref = new ScenePlug;
  cairo_surface_t* surface = nullptr;
  {
    IGraphics g(*ref, kDesignWidth, kDesignHeight, 60, scale);
    auto backend = std::make_unique<ImageBackend>(1, 1);
    backend->SetScreenScale(screenScale);
    g.SetBackend(std::move(backend));
    ref->Layout(&g);
    for (int i = 0; i < kNumSceneParams; ++i) g.SetControlsFromDelegate(i, values[static_cast<std::size_t>(i)]);
    g.DrawFrame();
    surface = cairo_surface_reference(g.GetBackend().GetSurface());
  }
  ref->release();
  return Own(surface);
}

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = new ScenePlug;
    ASSERT_TRUE(InitializeLikeAHost(*plug, context.Unknown(), &handler));
  }
  void TearDown() override {
    EXPECT_EQ(TerminateLikeAHost(*plug), 0u);
    EXPECT_EQ(frame.ForeignRefs(), 0u);
    EXPECT_EQ(loop.ForeignRefs(), 0u);
  }

  // A new view with the frame set, attached to the host window.
  vst3::Ref<IPlugView> Open(HostFrame& withFrame) {
    auto view = vst3::Ref<IPlugView>::Adopt(plug->createView("editor"));
    EXPECT_TRUE(view);
    if (!view) return view;
    EXPECT_EQ(view->setFrame(&withFrame), kResultOk);
    EXPECT_EQ(view->attached(host.AsParent(), kPlatformTypeX11EmbedWindowID), kResultOk);
    return view;
  }
  void Close(vst3::Ref<IPlugView>& view) {
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->setFrame(nullptr), kResultOk);
    view.Reset();
  }
  Window Child() const {
    const std::vector<Window> children = host.Children();
    return children.size() == 1 ? children[0] : 0;
  }
  std::vector<double> Values() const {
    return {plug->GetParam(kGainParam)->GetNormalized(), plug->GetParam(kWidthParam)->GetNormalized()};
  }
  // Per channel: rounding only, or a 16-bit screen's 5 and 6 bits a channel.
  int Tolerance() const {
    Display* d = host.GetDisplay();
    return DefaultDepth(d, DefaultScreen(d)) >= 24 ? 2 : 9;
  }
  // The window's pixels differing from the headless render at scale (an empty window: all).
  int DifferenceFromReference(const std::string& screenshot, float scale, float screenScale = 1.f) {
    const Image shot = Own(host.Capture(Child()));
    WriteScreenshot(shot.get(), screenshot);
    const Image ref = ReferenceRender(scale, Values(), screenScale);
    return CountDifferentPixels(shot.get(), ref.get(), Tolerance());
  }
  // The edits the handler saw for id, as "begin", "perform", "end".
  std::vector<std::string> EditsOf(Vst::ParamID id) const { return handler.EditsOf(id, true); }

  HostWindow host{800, 600};
  PollRunLoop loop;
  HostFrame frame{host, &loop};
  FakeHostContext context;
  RecordingComponentHandler handler;
  ScenePlug* plug = nullptr;
};

const std::vector<std::string> kOneGesture = {"begin", "perform", "end"};
// A press on a control of a parameter is a gesture of its own, even when it changes nothing.
const std::vector<std::string> kClickThenGesture = {"begin", "end", "begin", "perform", "end"};

TEST_F(EditorWindow, DrawsTheSceneTakesInputResizesAndDetachesCleanly) {
  context.OfferRunLoop(&loop);
  const int fdsBefore = OpenFdCount();
  vst3::Ref<IPlugView> view = Open(frame);
  ASSERT_TRUE(view);
  EXPECT_EQ(plug->uiOpens, 1);
  EXPECT_EQ(loop.EventHandlerCount(), 1u);  // the X connection
  EXPECT_EQ(loop.TimerCount(), 1u);         // the frames, which carry the idle ticks
  const Window child = Child();
  ASSERT_NE(child, 0u);
  EXPECT_EQ(host.SizeOf(child), std::make_pair(kDesignWidth, kDesignHeight));

  const int idleBefore = plug->idleTicks;
  loop.RunFor(1000);
  EXPECT_GE(loop.TimerTicks(), 10);
  // Each on a frame's wake-up, at most one a frame, and going on while the frames do.
  EXPECT_GE(plug->idleTicks - idleBefore, 5);
  EXPECT_LE(plug->idleTicks - idleBefore, loop.TimerTicks());
  EXPECT_EQ(DifferenceFromReference("x11_scene_open.png", 1.f), 0);
  {
    const Image shot = Own(host.Capture(child));
    struct Probe {
      int x, y;
      unsigned int rgb;
    };
    const Probe kProbes[] = {{5, 5, 0x0C0E12u}, {30, 250, 0x24508Cu}, {280, 230, 0xC85A28u}, {100, 230, 0x3CA05Au}};
    for (const Probe& p : kProbes) EXPECT_TRUE(NearColor(PixelAt(shot.get(), p.x, p.y), p.rgb, Tolerance())) << p.x << "," << p.y;
  }

  // A drag up the knob: one gesture, a higher value, the knob redrawn for it.
  host.SendDrag(child, 100, 120, 100, 80, 1000);
  host.SendCrossing(child, false, 100, 80);
  loop.RunFor(150);
  EXPECT_GT(plug->GetParam(kGainParam)->GetNormalized(), 0.5);
  EXPECT_EQ(EditsOf(kGainParam), kOneGesture);
  EXPECT_EQ(DifferenceFromReference("x11_scene_dragged.png", 1.f), 0);

  // A double-click sends the knob home inside a gesture of its own (after the first click's
  // empty one); a slow second click does not.
  handler.Clear();
  for (Time t : {5000ul, 5200ul}) {
    host.SendButton(child, true, Button1, 100, 120, t);
    host.SendButton(child, false, Button1, 100, 120, t + 50);
  }
  loop.RunFor(100);
  EXPECT_DOUBLE_EQ(plug->GetParam(kGainParam)->GetNormalized(), 0.5);
  EXPECT_EQ(EditsOf(kGainParam), kClickThenGesture);
  host.SendDrag(child, 100, 120, 100, 110, 9000);
  host.SendButton(child, true, Button1, 100, 120, 9800);
  host.SendButton(child, false, Button1, 100, 120, 9850);
  loop.RunFor(100);
  EXPECT_GT(plug->GetParam(kGainParam)->GetNormalized(), 0.5);

  // The wheel up steps the knob up, one gesture a step.
  handler.Clear();
  const double beforeWheel = plug->GetParam(kGainParam)->GetNormalized();
  host.SendButton(child, true, Button4, 100, 120, 12000);
  host.SendButton(child, false, Button4, 100, 120, 12010);
  loop.RunFor(100);
  EXPECT_GT(plug->GetParam(kGainParam)->GetNormalized(), beforeWheel);
  EXPECT_EQ(EditsOf(kGainParam), kOneGesture);

  // Over the hand spot the cursor is the hand; leaving the window gives the arrow back.
  auto& backend = static_cast<X11Backend&>(plug->GetUI()->GetBackend());
  host.SendCrossing(child, true, 280, 230);
  host.SendMotion(child, 282, 232, 0, 13000);
  loop.RunFor(60);
  EXPECT_EQ(backend.GetCursor(), HAND);
  host.SendCrossing(child, false, 282, 232);
  loop.RunFor(60);
  EXPECT_EQ(backend.GetCursor(), ARROW);

  // A click on the caption opens a text entry, which takes the keyboard until Return.
  handler.Clear();
  const Window focusBefore = host.FocusedWindow();
  host.SendButton(child, true, Button1, 280, 115, 14000);
  host.SendButton(child, false, Button1, 280, 115, 14050);
  loop.RunFor(60);
  ASSERT_TRUE(plug->GetUI()->IsTextEntryOpen());
  EXPECT_EQ(host.FocusedWindow(), child);
  for (int i = 0; i < 6; ++i) host.SendKey(child, XK_BackSpace);
  for (KeySym k : {XK_5, XK_0, XK_Return}) host.SendKey(child, k);
  loop.RunFor(100);
  EXPECT_FALSE(plug->GetUI()->IsTextEntryOpen());
  EXPECT_DOUBLE_EQ(plug->GetParam(kWidthParam)->Value(), 50.0);
  EXPECT_EQ(EditsOf(kWidthParam), kClickThenGesture);
  EXPECT_EQ(host.FocusedWindow(), focusBefore);

  // The host makes its window larger: the drawing scales to fit, aspect kept.
  ViewRect hostSize{0, 0, 600, 450};
  host.Resize(600, 450);
  ASSERT_EQ(view->onSize(&hostSize), kResultOk);
  loop.RunFor(150);
  EXPECT_EQ(host.SizeOf(child), std::make_pair(600, 450));
  EXPECT_EQ(DifferenceFromReference("x11_scene_host_resized.png", 1.5f), 0);

  // The editor asks for a smaller window: the host's frame is asked, then tells the view.
  plug->GetUI()->Resize(kDesignWidth, kDesignHeight, 0.75f, true);
  loop.RunFor(150);
  ASSERT_FALSE(frame.Resizes().empty());
  EXPECT_EQ(frame.Resizes().back().right, 300);
  EXPECT_EQ(frame.Resizes().back().bottom, 225);
  EXPECT_EQ(host.SizeOf(host.Id()), std::make_pair(300, 225));
  EXPECT_EQ(host.SizeOf(child), std::make_pair(300, 225));
  EXPECT_EQ(DifferenceFromReference("x11_scene_editor_resized.png", 0.75f), 0);
  EXPECT_EQ(plug->GetEditorWidth(), 300);

  struct Case {
    ViewRect asked;
    int width, height;
  };
  const Case kConstraints[] = {{{0, 0, 5000, 10}, 1200, 900}, {{0, 0, 100, 700}, 200, 150}, {{0, 0, 640, 1}, 640, 480}};
  EXPECT_EQ(view->canResize(), kResultTrue);
  for (const Case& c : kConstraints) {
    ViewRect r = c.asked;
    ASSERT_EQ(view->checkSizeConstraint(&r), kResultOk);
    EXPECT_EQ(r.right - r.left, c.width);
    EXPECT_EQ(r.bottom - r.top, c.height);
  }

  Close(view);
  EXPECT_EQ(plug->uiCloses, 1);
  EXPECT_TRUE(host.Children().empty());
  EXPECT_EQ(loop.EventHandlerCount(), 0u);
  EXPECT_EQ(loop.TimerCount(), 1u);  // the idle timer, back on the host context's loop
  EXPECT_EQ(OpenFdCount(), fdsBefore);
}

TEST_F(EditorWindow, OpensAndClosesTenTimesLeavingNothingBehind) {
  const int fdsBefore = OpenFdCount();
  for (int i = 0; i < 10; ++i) {
    vst3::Ref<IPlugView> view = Open(frame);
    ASSERT_TRUE(view);
    ASSERT_NE(Child(), 0u);
    loop.RunFor(40);
    Close(view);
    EXPECT_TRUE(host.Children().empty()) << i;
    EXPECT_EQ(loop.EventHandlerCount(), 0u) << i;
    EXPECT_EQ(loop.TimerCount(), 0u) << i;
    EXPECT_EQ(OpenFdCount(), fdsBefore) << i;
  }
  EXPECT_EQ(plug->uiOpens, 10);
  EXPECT_EQ(plug->uiCloses, 10);
}

TEST_F(EditorWindow, WithoutAHostLoopTheEditorDrawsAndAnswersFromItsOwnThread) {
  HostFrame loopless(host, nullptr);
  vst3::Ref<IPlugView> view = Open(loopless);
  ASSERT_TRUE(view);
  EXPECT_FALSE(static_cast<vst3::EditorPlugView*>(view.get())->FramesOnHostLoop());
  const Window child = Child();
  ASSERT_NE(child, 0u);
  auto waitFor = [](const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  };
  // The reference is drawn while holding the lock the editor's own thread draws under.
  EXPECT_TRUE(waitFor([&] {
    std::lock_guard lock(plug->HostLock());
    return DifferenceFromReference("x11_scene_own_thread.png", 1.f) == 0;
  }));
  host.SendDrag(child, 100, 120, 100, 60, 1000);
  EXPECT_TRUE(waitFor([&] { return plug->GetParam(kGainParam)->GetNormalized() > 0.5; }));
  EXPECT_TRUE(waitFor([&] { return EditsOf(kGainParam) == kOneGesture; }));
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_TRUE(host.Children().empty());
  EXPECT_EQ(view->setFrame(nullptr), kResultOk);
  view.Reset();
  EXPECT_EQ(loopless.ForeignRefs(), 0u);
}

TEST_F(EditorWindow, AMessageBoxRunsItsOwnLoopUntilAnswered) {
  vst3::Ref<IPlugView> view = Open(frame);
  ASSERT_TRUE(view);
  const Window child = Child();
  struct Case {
    KeySym key;
    EMsgBoxResult answer;
  };
  // Return takes the first button (Yes), Escape the last (No).
  const Case kCases[] = {{XK_Return, kYES}, {XK_Escape, kNO}};
  Time t = 1000;
  for (const Case& c : kCases) {
    // Queued together: the click opens the box inside the event handling, and the box's own
    // loop reads the key that answers it.
    host.SendButton(child, true, Button1, 100, 230, t);
    host.SendButton(child, false, Button1, 100, 230, t + 50);
    host.SendKey(child, c.key);
    t += 1000;
    loop.RunFor(100);
    EXPECT_EQ(plug->GetUI()->GetMessageBox(), nullptr);
  }
  EXPECT_EQ(plug->boxAnswers, (std::vector<EMsgBoxResult>{kYES, kNO}));
  Close(view);
}

TEST_F(EditorWindow, RepairsExposedAreasFromTheLastFrame) {
  vst3::Ref<IPlugView> view = Open(frame);
  ASSERT_TRUE(view);
  const Window child = Child();
  loop.RunFor(100);
  ASSERT_EQ(DifferenceFromReference("x11_scene_before_expose.png", 1.f), 0);
  // Another client paints over the window, then the server asks the window to repaint the area.
  Display* d = host.GetDisplay();
  GC gc = XCreateGC(d, child, 0, nullptr);
  XSetForeground(d, gc, BlackPixel(d, DefaultScreen(d)));
  XFillRectangle(d, child, gc, 0, 0, kDesignWidth, kDesignHeight);
  XFreeGC(d, gc);
  XSync(d, False);
  EXPECT_GT(DifferenceFromReference("x11_scene_painted_over.png", 1.f), kDesignWidth * kDesignHeight / 2);
  XClearArea(d, child, 0, 0, 0, 0, True);
  XSync(d, False);
  loop.RunFor(100);
  EXPECT_EQ(DifferenceFromReference("x11_scene_exposed.png", 1.f), 0);
  Close(view);
}

TEST_F(EditorWindow, RefusesAWindowThatDoesNotExist) {
  HostWindow gone(10, 10);
  void* parent = gone.AsParent();
  gone.Destroy();
  const int fdsBefore = OpenFdCount();
  auto view = vst3::Ref<IPlugView>::Adopt(plug->createView("editor"));
  ASSERT_TRUE(view);
  ASSERT_EQ(view->setFrame(&frame), kResultOk);
  EXPECT_EQ(view->attached(parent, kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(plug->uiOpens, 0);
  EXPECT_EQ(plug->GetUI(), nullptr);
  EXPECT_EQ(loop.EventHandlerCount(), 0u);
  EXPECT_EQ(view->removed(), kResultFalse);
  // The view is still good for a window that exists.
  ASSERT_EQ(view->attached(host.AsParent(), kPlatformTypeX11EmbedWindowID), kResultOk);
  Close(view);
  EXPECT_EQ(OpenFdCount(), fdsBefore);
}

TEST_F(EditorWindow, SurvivesTheHostDestroyingItsWindowBeforeRemoved) {
  vst3::Ref<IPlugView> view = Open(frame);
  ASSERT_TRUE(view);
  loop.RunFor(100);
  host.Destroy();
  loop.RunFor(200);  // frames keep coming for a window that is gone
  auto& backend = static_cast<X11Backend&>(plug->GetUI()->GetBackend());
  EXPECT_TRUE(backend.IsWindowLost());
  Close(view);
  EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST_F(EditorWindow, TheDesktopScaleEnlargesTheWindowAndItsDrawing) {
  Display* d = host.GetDisplay();
  const std::string resources = "Xft.dpi:\t144\n";
  XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.c_str()), static_cast<int>(resources.size()));
  XSync(d, False);
  vst3::Ref<IPlugView> view = Open(frame);
  ASSERT_TRUE(view);
  EXPECT_FLOAT_EQ(plug->GetUI()->GetPlatformWindowScale(), 1.5f);
  EXPECT_EQ(host.SizeOf(Child()), std::make_pair(600, 450));
  loop.RunFor(200);
  EXPECT_EQ(DifferenceFromReference("x11_scene_screen_scale.png", 1.f, 1.5f), 0);
  Close(view);
  // Only now: the open editor follows the desktop's setting, also when it goes.
  XDeleteProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER);
  XSync(d, False);
}

}  // namespace
}  // namespace x11test
