// The editor's whole layout in the real view, under a virtual X server: it opens at the design
// size and shows what the headless backend draws of the same state; a click on the SMOOTHER pill
// through X events dims the section in the next screenshot; the host's larger window draws the
// layout at 1.25; and ten openings leave no descriptor, timer or handler behind.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/image_backend.h"
#include "framework/igraphics/make_graphics.h"
#include "framework/igraphics/x11_backend.h"
#include "tests/x11/ulvaren_window.h"

namespace x11test {
namespace {

using Image = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
Image Own(cairo_surface_t* s) { return Image(s, &cairo_surface_destroy); }

constexpr unsigned int kWindowRgb = 0x0A0A0Au;
constexpr unsigned int kPanelRgb = 0x141414u;
constexpr unsigned int kPlotRgb = 0x0F0F0Fu;

// The channel v moved 173/255 of the way to the main panel's 20, as the shade leaves it.
unsigned int Shaded(unsigned int rgb) {
  unsigned int out = 0;
  for (int shift : {0, 8, 16}) {
    const double v = (rgb >> shift) & 0xFF;
    out |= static_cast<unsigned int>(std::lround(v + (20.0 - v) * 173.0 / 255.0)) << shift;
  }
  return out;
}

class UlvarenLayoutWindow : public UlvarenWindow {
 protected:
  // The same state drawn by another instance's headless editor after its first tick: made while
  // no window backend is installed, which is put back afterwards.
  static Image HeadlessRender() {
    using namespace iplug::igraphics;
    SetBackendFactory(nullptr);
    struct PutBack {
      ~PutBack() {
        SetBackendFactory([](IGraphics& g) -> std::unique_ptr<GraphicsBackend> { return std::make_unique<X11Backend>(g); });
      }
    } putBack;
    auto* other = new Ulvaren(iplug::InstanceInfo{});
    cairo_surface_t* surface = nullptr;
    if (other->OpenWindow(nullptr) != nullptr) {
      other->OnTimerTick();
      iplug::igraphics::IGraphics* ui = other->GetUI();
      ui->SetAllControlsDirty();
      ui->DrawFrame();
      surface = cairo_surface_reference(ui->GetBackend().GetSurface());
      other->CloseWindow();
    }
    other->release();
    return Own(surface);
  }
  Image Shot(const std::string& name) {
    Image shot = Own(host.Capture(child));
    WriteScreenshot(shot.get(), name);
    return shot;
  }
};

TEST_F(UlvarenLayoutWindow, OpensAtTheDesignSizeShowingTheHeadlessDrawingAndAClickDimsTheSmoother) {
  ASSERT_NO_FATAL_FAILURE(OpenView());
  // The virtual screen's pointer rests over the window, where it would light a caption.
  host.SendCrossing(child, false, 0, 0);
  loop.RunFor(150);  // the first idle tick fills the title and the status line
  EXPECT_EQ(host.SizeOf(child), std::make_pair(kEditorWidth, kEditorHeight));
  const Image before = Shot("x11_ulvaren_layout.png");
  const Image reference = HeadlessRender();
  ASSERT_TRUE(reference);
  WriteScreenshot(reference.get(), "x11_ulvaren_layout_headless.png");
  EXPECT_EQ(CountDifferentPixels(before.get(), reference.get(), 2), 0);

  host.SendMotion(child, 809, 123, 0, 1000);
  host.SendButton(child, true, Button1, 809, 123, 1010);
  host.SendButton(child, false, Button1, 809, 123, 1060);
  loop.RunFor(100);
  EXPECT_EQ(plug->GetParam(kSmootherActive)->Value(), 0.0);
  EXPECT_EQ(handler.EditsOf(static_cast<Steinberg::Vst::ParamID>(kSmootherActive), true),
            (std::vector<std::string>{"begin", "perform", "end"}));
  const Image after = Shot("x11_ulvaren_layout_smoother_off.png");
  EXPECT_TRUE(NearColor(PixelAt(before.get(), 530, 200), kPlotRgb, 2));
  EXPECT_TRUE(NearColor(PixelAt(after.get(), 530, 200), Shaded(kPlotRgb), 2));
  EXPECT_TRUE(NearColor(PixelAt(after.get(), 20, 380), Shaded(kPanelRgb), 2));
  // The WIDTH panel and the header stay as they were.
  EXPECT_EQ(PixelAt(after.get(), 400, 560), PixelAt(before.get(), 400, 560));
  EXPECT_EQ(PixelAt(after.get(), 5, 50), kWindowRgb);
}

TEST_F(UlvarenLayoutWindow, TheHostsLargerWindowDrawsTheLayoutAt125) {
  ASSERT_NO_FATAL_FAILURE(OpenView());
  host.Resize(1100, 785);
  Steinberg::ViewRect r{0, 0, 1100, 785};
  ASSERT_EQ(view->onSize(&r), Steinberg::kResultOk);
  loop.RunFor(150);
  EXPECT_FLOAT_EQ(plug->GetUI()->GetDrawScale(), 1.25f);
  EXPECT_EQ(host.SizeOf(child), std::make_pair(1100, 785));
  const Image shot = Shot("x11_ulvaren_layout_1_25.png");
  // The main panel's left edge, 14 design pixels in: 17.5 window pixels.
  EXPECT_TRUE(NearColor(PixelAt(shot.get(), 16, 375), kWindowRgb, 2));
  EXPECT_TRUE(NearColor(PixelAt(shot.get(), 19, 375), kPanelRgb, 2));
  EXPECT_TRUE(NearColor(PixelAt(shot.get(), 530 * 5 / 4, 200 * 5 / 4), kPlotRgb, 2));
}

TEST_F(UlvarenLayoutWindow, OpensAndClosesTenTimesLeavingNothingBehind) {
  const int fdsBefore = OpenFdCount();
  const std::size_t timersBefore = loop.TimerCount();  // the instance's own idle timer
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(OpenView());
    loop.RunFor(40);
    ASSERT_TRUE(DetachEditorView(view));
    view.Reset();
    EXPECT_TRUE(host.Children().empty());
    EXPECT_EQ(loop.EventHandlerCount(), 0u);
    EXPECT_EQ(loop.TimerCount(), timersBefore);
    EXPECT_EQ(OpenFdCount(), fdsBefore);
  }
}

}  // namespace
}  // namespace x11test
