#pragma once
// The SMOOTHER panel's small controls on the headless backend, against a delegate that holds the
// six nodes' parameters with the plug-in's ranges and records every host gesture; the selected
// node is the fixture's own.

#include <vector>

#include "tests/editor/controls_test_support.h"
#include "tests/editor/panels/smoother/smoother_display_fixture.h"
#include "tests/editor/panels/smoother/smoother_panel_styles.h"

namespace smoother_panel::test {

using halvorsk::controls::test::kLeft;
using halvorsk::controls::test::kRight;
using halvorsk::controls::test::ValuesInsideGestures;
using iplug::igraphics::IControl;
using iplug::igraphics::IMouseMod;

struct NodePanel {
  explicit NodePanel(float scale = 1.0f) : g(delegate, 880, 628, 60, scale) {
    g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
    g.EnableDrawLog(true);
  }

  template <typename T>
  T* Attach(T* control) {
    g.AttachControl(control);
    return control;
  }
  // One frame, with everything drawn or (steady) only what the controls ask for; the calls of control.
  std::vector<DrawCall> Frame(const IControl* control, bool everything = true) {
    g.ClearDrawLog();
    if (everything) g.SetAllControlsDirty();
    g.DrawFrame();
    std::vector<DrawCall> calls;
    for (const DrawCall& c : g.GetDrawLog())
      if (c.control == control) calls.push_back(c);
    return calls;
  }
  void Click(float x, float y, const IMouseMod& mod = kLeft) {
    g.OnMouseDown(x, y, mod);
    g.OnMouseUp(x, y, mod);
  }

  NodeParamsDelegate delegate;
  IGraphics g;
  int selected = 3;
};

}  // namespace smoother_panel::test
