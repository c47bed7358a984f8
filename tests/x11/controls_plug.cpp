/*
 * Builds a one-parameter VST3 test plug-in whose editor follows the 880 x 628 design, with a pill
 * toggle and a corner grip over a plain background. The constructor stores a graphics factory and
 * a layout callback for the framework to call when the editor opens; Layout attaches the controls,
 * and ConstrainEditorResize applies the editor's size rule with a desktop scale fixed at 1.
 */
#include "tests/x11/controls_plug.h"

#include "framework/igraphics/make_graphics.h"
#include "src/editor/controls/corner_scale_control.h"
#include "src/editor/controls/pill_toggle_control.h"
#include "src/plugin/host/editor_size.h"

namespace x11test {

using namespace iplug::igraphics;

ControlsPlug::ControlsPlug()
    : IPlugVST3(iplug::InstanceInfo{},
                iplug::Config{.nParams = 1, .channelIOStr = "2-2", .pluginName = "Controls", .plugHasUI = true,
                              .plugWidth = kControlsDesignWidth, .plugHeight = kControlsDesignHeight,
                              .plugHostResize = true}) {
  GetParam(kPillParam)->InitBool("Pill", false);
  mMakeGraphicsFunc = [this] { return MakeGraphics(*this, kControlsDesignWidth, kControlsDesignHeight, 60, 1.f); };
  mLayoutFunc = [this](IGraphics* g) { Layout(g); };
}

void ControlsPlug::Layout(IGraphics* g) {
  g->EnableMouseOver(true);
  g->AttachPanelBackground(kControlsBackground);
  const IText text(11.f, IColor(255, 250, 250, 250), "Roboto-Regular");
  // The pill starts unlit and is bound to kPillParam, so its presses reach the host as edits of
  // that parameter.
  g->AttachControl(new halvorsk::controls::PillToggleControl(kPillRect, kPillParam, "OFF", "ON", text, 1.f,
                                                              kControlsAccent, false));
  g->AttachControl(new CornerScaleControl(kGripRect));
}

bool ControlsPlug::ConstrainEditorResize(int& width, int& height) const {
  // The virtual server has no desktop scale.
  return ulvaren::plugin::ConstrainEditorSize(width, height, 1.f);
}

}  // namespace x11test
