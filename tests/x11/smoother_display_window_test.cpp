// The Smoother display in the real plug-in's editor window, under a virtual X server: node 4
// dragged with the pointer moves on screen and reaches the host as Freq and Threshold gestures; the
// same drag with Alt (Mod1) changes its Q; a right click opens its popup.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/smoother/smoother_display_control.h"
#include "tests/x11/ulvaren_window.h"

namespace x11test {
namespace {

using iplug::igraphics::IColor;
using smoother_panel::SmootherDisplayControl;
using namespace ulvaren::plugin;

using Image = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

constexpr unsigned int kBackRgb = 0x0F0F0Fu;

class SmootherDisplayWindow : public UlvarenWindow {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(UlvarenWindow::SetUp());
    ASSERT_NO_FATAL_FAILURE(OpenView());
    iplug::igraphics::IGraphics* ui = plug->GetUI();
    for (int i = 0; i < ui->NControls() && display == nullptr; ++i)
      display = dynamic_cast<SmootherDisplayControl*>(ui->GetControl(i));
    const IColor accent = plug->GetAccentColor(255);
    accentRgb = static_cast<unsigned int>((accent.R << 16) | (accent.G << 8) | accent.B);
    ASSERT_NE(display, nullptr);
    loop.RunFor(150);
  }

  float NodeX(int n) const { return display->Axes().FreqToX(plug->GetParam(NodeFreqParam(n))->Value()); }
  float NodeY(int n) const { return display->Axes().DbToY(plug->GetParam(NodeThresholdParam(n))->Value()); }
  unsigned int Pixel(const std::string& screenshot, float x, float y) const {
    const Image shot(host.Capture(child), &cairo_surface_destroy);
    WriteScreenshot(shot.get(), screenshot);
    return PixelAt(shot.get(), int(std::floor(x)), int(std::floor(y)));
  }
  // The edits the handler saw for the parameter, a run of values counted once.
  std::vector<std::string> EditsOf(int param) const { return handler.EditsOf(static_cast<Vst::ParamID>(param), true); }
  void DragWith(unsigned int state, int x1, int y1, int x2, int y2, Time t) {
    host.SendButton(child, true, Button1, x1, y1, t, state);
    host.SendMotion(child, (x1 + x2) / 2, (y1 + y2) / 2, state | Button1Mask, t + 40);
    host.SendMotion(child, x2, y2, state | Button1Mask, t + 80);
    host.SendButton(child, false, Button1, x2, y2, t + 120, state);
    loop.RunFor(150);
  }

  SmootherDisplayControl* display = nullptr;
  unsigned int accentRgb = 0;  // the layout's accent
};

const std::vector<std::string> kOneGesture = {"begin", "perform", "end"};

TEST_F(SmootherDisplayWindow, DraggingNode4MovesItOnScreenAndAltDragChangesItsQ) {
  const float x0 = NodeX(3), y0 = NodeY(3);  // 2.5 kHz, 12 dB: on the flat threshold curve
  // Beside the number, and below the threshold curve's line.
  ASSERT_TRUE(NearColor(Pixel("x11_display_before.png", x0 - 4.0f, y0 + 2.5f), accentRgb, 3));

  DragWith(0, int(x0), int(y0), int(x0) - 100, int(y0) + 62, 1000);
  EXPECT_EQ(EditsOf(NodeFreqParam(3)), kOneGesture);
  EXPECT_EQ(EditsOf(NodeThresholdParam(3)), kOneGesture);
  const float x1 = NodeX(3), y1 = NodeY(3);
  EXPECT_NEAR(x1, x0 - 100.0f, 0.5f);
  EXPECT_NEAR(plug->GetParam(NodeThresholdParam(3))->Value(), 4.0, 1e-9);  // 4.2 dB, in 0.5 dB steps
  EXPECT_TRUE(NearColor(Pixel("x11_display_dragged.png", x1 - 4.0f, y1 + 2.5f), accentRgb, 3));
  EXPECT_TRUE(NearColor(Pixel("x11_display_dragged.png", x0 - 4.0f, y0 + 2.5f), kBackRgb, 3));

  handler.Clear();
  const double q = plug->GetParam(NodeQParam(3))->GetNormalized();
  DragWith(Mod1Mask, int(x1), int(y1), int(x1), int(y1) - 50, 5000);
  EXPECT_EQ(EditsOf(NodeQParam(3)), kOneGesture);
  EXPECT_NEAR(plug->GetParam(NodeQParam(3))->GetNormalized(), q + 0.25, 1e-9);
  EXPECT_TRUE(EditsOf(NodeFreqParam(3)).empty());
  EXPECT_NEAR(NodeX(3), x1, 1e-3f);

  // A right click opens the popup beside the node, over the plot's back.
  handler.Clear();
  host.SendButton(child, true, Button3, int(x1), int(y1), 9000);
  host.SendButton(child, false, Button3, int(x1), int(y1), 9050);
  loop.RunFor(150);
  ASSERT_EQ(display->GetPopupNode(), 3);
  EXPECT_TRUE(handler.Calls().empty());
  const auto popup = display->GetNodePopupRect();
  const unsigned int popupBack = 0x1D1D1Du;  // (245, 30, 30, 30) over the back
  EXPECT_TRUE(NearColor(Pixel("x11_display_popup.png", popup.L + 120.0f, popup.T + 12.0f), popupBack, 3));
}

}  // namespace
}  // namespace x11test
