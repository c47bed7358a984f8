// The generic controls in a real X11 window under the virtual server: the corner grip resizes
// the host's window through the plug frame and its drag goes on across the resize; a double press
// on a pill is two complete host gestures; the right button on it is none.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/x11/controls_plug.h"
#include "tests/x11/host_instance.h"
#include "tests/x11/x11_test_host.h"

namespace x11test {
namespace {

using vst3::testhost::FakeHostContext;
using vst3::testhost::HandlerCall;
using vst3::testhost::RecordingComponentHandler;
using Strings = std::vector<std::string>;
using Size = std::pair<int, int>;

class ControlsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = new ControlsPlug;
    ASSERT_TRUE(InitializeLikeAHost(*plug, context.Unknown(), &handler));
    view = AttachEditorView(*plug, host, frame, &child);
    ASSERT_TRUE(view);
    loop.RunFor(100);
  }
  void TearDown() override {
    if (view) {
      EXPECT_TRUE(DetachEditorView(view));
    }
    EXPECT_EQ(TerminateLikeAHost(*plug), 0u);
  }
  // The handler's edits of the pill: "begin", "perform <value>", "end".
  Strings PillEdits() const {
    Strings out;
    for (const HandlerCall& c : handler.Calls()) {
      if (c.id != kPillParam) continue;
      if (c.kind == HandlerCall::kBeginEdit) out.push_back("begin");
      if (c.kind == HandlerCall::kEndEdit) out.push_back("end");
      if (c.kind == HandlerCall::kPerformEdit) out.push_back(c.value > 0.5 ? "perform 1" : "perform 0");
    }
    return out;
  }
  // A press on the grip at the current scale, moves to the given window x offsets with the loop
  // running between them (each may resize the window), and the release.
  void DragGrip(const std::vector<int>& offsets, Time t) {
    const float s = plug->GetUI()->GetDrawScale();
    const int x = int(kGripRect.MW() * s), y = int(kGripRect.MH() * s);
    host.SendButton(child, true, Button1, x, y, t);
    for (int dx : offsets) {
      t += 40;
      host.SendMotion(child, x + dx, y, Button1Mask, t);
      loop.RunFor(80);
    }
    host.SendButton(child, false, Button1, x + offsets.back(), y, t + 40);
    loop.RunFor(80);
  }

  HostWindow host{kControlsDesignWidth, kControlsDesignHeight};
  PollRunLoop loop;
  HostFrame frame{host, &loop};
  FakeHostContext context;
  RecordingComponentHandler handler;
  ControlsPlug* plug = nullptr;
  vst3::Ref<IPlugView> view;
  Window child = 0;
};

TEST_F(ControlsWindow, GripDragResizesTheHostWindowAndGoesOnAfterEachResize) {
  ASSERT_EQ(host.SizeOf(child), Size(880, 628));
  ASSERT_EQ(static_cast<Vst::IEditController*>(plug)->setParamNormalized(kPillParam, 1.0), kResultOk);
  // Two moves of 44 window pixels: 1.05x, then on from there to 1.1x.
  DragGrip({44, 88}, 1000);
  ASSERT_EQ(frame.Resizes().size(), 2u);
  const ViewRect& grown = frame.Resizes().back();
  EXPECT_EQ(Size(grown.right - grown.left, grown.bottom - grown.top), Size(968, 691));
  EXPECT_EQ(host.SizeOf(host.Id()), Size(968, 691));
  EXPECT_EQ(host.SizeOf(child), Size(968, 691));
  EXPECT_FLOAT_EQ(plug->GetUI()->GetDrawScale(), 1.1f);
  EXPECT_EQ(plug->GetEditorWidth(), 968);

  // The window shows the drawing at 1.1x: the lit pill's dot in the accent, the pill's back just
  // left of it, the grip's faint triangle in the new corner over the background.
  loop.RunFor(100);
  cairo_surface_t* shot = host.Capture(child);
  WriteScreenshot(shot, "x11_controls_grown.png");
  struct Probe {
    float x, y;  // design pixels
    unsigned int rgb;
  };
  const Probe kProbes[] = {{108.5f, 110.f, 0x00C8A0u}, {104.f, 110.f, 0x141414u}, {877.f, 625.f, 0x38383Cu},
                           {860.f, 625.f, 0x18181Cu}};
  for (const Probe& p : kProbes)
    EXPECT_TRUE(NearColor(PixelAt(shot, int(p.x * 1.1f), int(p.y * 1.1f)), p.rgb, 3)) << p.x << "," << p.y;
  cairo_surface_destroy(shot);

  // Back to the left by 176 window pixels: 0.9x.
  DragGrip({-88, -176}, 3000);
  EXPECT_EQ(host.SizeOf(host.Id()), Size(792, 565));
  EXPECT_EQ(host.SizeOf(child), Size(792, 565));
  EXPECT_NEAR(plug->GetUI()->GetDrawScale(), 0.9f, 1e-3);
  EXPECT_TRUE(handler.Calls().empty());  // the grip is bound to no parameter
}

TEST_F(ControlsWindow, DoublePressOnAPillIsTwoGesturesAndTheRightButtonNone) {
  for (Time t : {1000ul, 1200ul}) {
    host.SendButton(child, true, Button1, 140, 110, t);
    host.SendButton(child, false, Button1, 140, 110, t + 50);
  }
  loop.RunFor(100);
  EXPECT_EQ(PillEdits(), (Strings{"begin", "perform 1", "end", "begin", "perform 0", "end"}));
  EXPECT_EQ(plug->GetParam(kPillParam)->Value(), 0.0);

  handler.Clear();
  host.SendButton(child, true, Button3, 140, 110, 5000);
  host.SendMotion(child, 150, 100, Button3Mask, 5040);
  host.SendButton(child, false, Button3, 150, 100, 5080);
  loop.RunFor(100);
  EXPECT_TRUE(PillEdits().empty());
  EXPECT_EQ(plug->GetParam(kPillParam)->Value(), 0.0);
}

}  // namespace
}  // namespace x11test
