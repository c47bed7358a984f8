/*
 * Implements the test plug-in behind the X11 editor tests. The constructor sets up the gain and
 * width parameters and installs a graphics factory at the 400 x 300 design size, plus a layout
 * callback that fills the scene. ConstrainEditorResize clamps the width and derives the height
 * from the design's aspect. OnParentWindowResize runs a host's window size through that
 * constraint, rescales the drawing to fit, then records the size. The open, close and idle hooks
 * bump counters that the tests read.
 */
#include "tests/x11/scene_plug.h"

#include <algorithm>
#include <cmath>

#include "framework/igraphics/ivknob_control.h"
#include "framework/igraphics/make_graphics.h"
#include "framework/igraphics/resources.h"
#include "framework/igraphics/stock_controls.h"

namespace x11test {

using namespace iplug::igraphics;

namespace {

iplug::Config SceneConfig() {
  return iplug::Config{.nParams = kNumSceneParams, .channelIOStr = "2-2", .pluginName = "Scene",
                       .plugHasUI = true, .plugWidth = kDesignWidth, .plugHeight = kDesignHeight,
                       .plugHostResize = true};
}

// A spot that shows the hand while the pointer is over it.
class HandSpot final : public IPanelControl {
 public:
  HandSpot(const IRECT& bounds) : IPanelControl(bounds, kSceneHandSpot) {}
  // Switching the cursor before calling the base class leaves the base's own mouse-over handling
  // unchanged.
  void OnMouseOver(float x, float y, const IMouseMod& mod) override {
    GetUI()->SetMouseCursor(HAND);
    IPanelControl::OnMouseOver(x, y, mod);
  }
  void OnMouseOut() override {
    GetUI()->SetMouseCursor(ARROW);
    IPanelControl::OnMouseOut();
  }
};

// Asks a question in the editor's message box; the answer goes to the plug-in's list.
class BoxButton final : public IPanelControl {
 public:
  BoxButton(const IRECT& bounds, ScenePlug& plug) : IPanelControl(bounds, kSceneBoxButton), mPlug(plug) {}
  void OnMouseDown(float, float, const IMouseMod&) override {
    // Each click asks once and appends the answer, so boxAnswers holds the answers in click order.
    mPlug.boxAnswers.push_back(GetUI()->ShowMessageBox("Replace it?", "Save preset", iplug::kMB_YESNO));
  }

 private:
  ScenePlug& mPlug;
};

}  // namespace

ScenePlug::ScenePlug() : IPlugVST3(iplug::InstanceInfo{}, SceneConfig()) {
  GetParam(kGainParam)->InitDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
  GetParam(kWidthParam)->InitDouble("Width", 100.0, 0.0, 200.0, 1.0, "%");
  mMakeGraphicsFunc = [this] { return MakeGraphics(*this, kDesignWidth, kDesignHeight, 60, 1.f); };
  mLayoutFunc = [this](IGraphics* g) { Layout(g); };
}

void ScenePlug::Layout(IGraphics* g) {
  g->LoadFont("Roboto-Regular", kRobotoRegularFile);
  g->EnableMouseOver(true);
  g->AttachPanelBackground(kSceneBackground);
  g->AttachControl(new IPanelControl(kPanelRect, kScenePanel));
  const IText text(18.f, COLOR_WHITE, "Roboto-Regular", EAlign::Center, EVAlign::Middle);
  g->AttachControl(new ITextControl({200.f, 40.f, 360.f, 80.f}, "SCENE", text));
  const IVStyle knobStyle = DEFAULT_STYLE.WithShowLabel(false).WithShowValue(false).WithDrawFrame(false)
                                .WithDrawShadows(false).WithColor(kFG, IColor(255, 19, 19, 19))
                                .WithColor(kX1, IColor(255, 255, 200, 0)).WithWidgetFrac(1.f);
  g->AttachControl(new IVKnobControl(kKnobRect, kGainParam, "", knobStyle));
  g->AttachControl(new ICaptionControl(kCaptionRect, kWidthParam, text, IColor(255, 20, 20, 20)));
  g->AttachControl(new HandSpot(kHandRect));
  g->AttachControl(new BoxButton(kBoxButtonRect, *this));
}

bool ScenePlug::ConstrainEditorResize(int& width, int& height) const {
  const int proposedWidth = width;
  const int proposedHeight = height;
  // Example: a proposed 1000 x 700 keeps width 1000 and gets height round(1000*300/400) = 750,
  // returning false. A proposed 100 wide clamps to 200 x 150.
  width = std::clamp(width, kMinWindowWidth, kMaxWindowWidth);
  height = static_cast<int>(std::lround(double(width) * kDesignHeight / kDesignWidth));
  // True only when the proposed size already met both the width range and the aspect.
  return width == proposedWidth && height == proposedHeight;
}

void ScenePlug::OnParentWindowResize(int width, int height) {
  if (IGraphics* ui = GetUI()) {
    // The return value is ignored: only the adjusted width and height are used.
    ConstrainEditorResize(width, height);
    const float screen = ui->GetPlatformWindowScale();
    // Window sizes are in screen pixels, so the screen scale is divided out. Taking the smaller
    // ratio keeps the whole design visible; for example, 800 x 600 at screen scale 1 gives 2.
    const float scale = std::min(float(width) / (screen * kDesignWidth), float(height) / (screen * kDesignHeight));
    // The tolerance skips a resize when the scale differs only by float rounding.
    if (std::fabs(scale - ui->GetDrawScale()) > 0.001f) ui->Resize(kDesignWidth, kDesignHeight, scale, false);
  }
  // Runs even when there is no UI, so the editor size is still recorded.
  SetEditorSize(width, height);
}

void ScenePlug::OnUIOpen() {
  ++uiOpens;
  IPlugVST3::OnUIOpen();
}

}  // namespace x11test
