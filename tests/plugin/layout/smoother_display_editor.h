#pragma once
// The real plug-in's open editor (headless) with the Smoother display its layout attached. Mouse
// events go through the graphics layer; the host's begin / perform / end land in the fixture's
// component handler.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/smoother/smoother_display_control.h"
#include "tests/igraphics/graphics_fixture.h"
#include "tests/plugin/local_ulvaren.h"

namespace ulvaren_local {

using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;
using smoother_panel::SmootherDisplayControl;

// The display's place: L 28, T 144, R 852, B 360; 0 dB at T + 0.55 H.
inline constexpr float kPlotL = 28.0f, kPlotT = 144.0f, kPlotR = 852.0f, kPlotB = 360.0f;
inline constexpr float kPlotZeroDbY = 262.8f;

// Every value the host gets lies inside a gesture of its parameter; every begin has its end and no
// gesture of a parameter opens inside another of the same parameter.
inline ::testing::AssertionResult GesturesAreWellFormed(const std::vector<HandlerCall>& calls) {
  std::map<ParamID, bool> open;
  for (const HandlerCall& c : calls) {
    if (c.kind == HandlerCall::kBeginEdit) {
      if (open[c.id]) return ::testing::AssertionFailure() << "begin inside a gesture of " << c.id;
      open[c.id] = true;
    } else if (c.kind == HandlerCall::kPerformEdit) {
      if (!open[c.id]) return ::testing::AssertionFailure() << "value of " << c.id << " outside a gesture";
    } else if (c.kind == HandlerCall::kEndEdit) {
      if (!open[c.id]) return ::testing::AssertionFailure() << "end of " << c.id << " without a begin";
      open[c.id] = false;
    }
  }
  for (const auto& [id, isOpen] : open)
    if (isOpen) return ::testing::AssertionFailure() << "gesture of " << id << " never ended";
  return ::testing::AssertionSuccess();
}

class SmootherDisplayEditor : public LocalUlvaren {
 protected:
  void SetUp() override { OpenEditor(); }

  void OpenEditor(float windowScale = 1.0f) {
    OpenView(windowScale);
    FindDisplay();
    handler.Clear();
  }
  // The headless editor at a window scale, laid out in the orange accent.
  void OpenView(float windowScale) {
    if (plug == nullptr) Make();
    // Orange: no blue, so the analyser's light grey stands out from the accent's curves.
    plug->SetAccentColorIndex(2);
    plug->SetEditorSize(static_cast<int>(880 * windowScale), static_cast<int>(628 * windowScale));
    ASSERT_NE(plug->OpenWindow(nullptr), nullptr);
    ui = plug->GetUI();
    ASSERT_NE(ui, nullptr);
    Tick();  // lays the editor out again in the new accent
  }
  // The open editor's first control of type T, or null.
  template <typename T>
  T* Find() const {
    return iplug::igraphics::test::FindControl<T>(*ui);
  }
  // The layout's display, and the accent it was laid out with.
  void FindDisplay() {
    display = Find<SmootherDisplayControl>();
    ASSERT_NE(display, nullptr);
    accent = plug->GetAccentColor(255);
  }

  // Node k (0 .. 5) placed by the host.
  void PlaceNode(int node, double hz, double db) {
    SetPlain(ulvaren::plugin::NodeFreqParam(node), hz);
    SetPlain(ulvaren::plugin::NodeThresholdParam(node), db);
  }
  float NodeX(int node) { return display->Axes().FreqToX(Plain(ulvaren::plugin::NodeFreqParam(node))); }
  float NodeY(int node) { return display->Axes().DbToY(Plain(ulvaren::plugin::NodeThresholdParam(node))); }

  void Press(float x, float y, IMouseMod mod = IMouseMod(true)) { ui->OnMouseDown(x, y, mod); }
  void Drag(float x, float y, IMouseMod mod = IMouseMod(true)) { ui->OnMouseDrag(x, y, 0.0f, 0.0f, mod); }
  void Release(float x, float y, IMouseMod mod = IMouseMod(true)) { ui->OnMouseUp(x, y, mod); }
  void Click(float x, float y, IMouseMod mod = IMouseMod(true)) {
    Press(x, y, mod);
    Release(x, y, mod);
  }

  // The host's view of one parameter: "begin", "perform", "end" in order.
  std::vector<std::string> EditsOf(int param) const { return handler.EditsOf(static_cast<ParamID>(param)); }
  // The last normalised value the host got for the parameter, or -1.
  double LastSent(int param) const {
    double v = -1.0;
    for (const HandlerCall& c : handler.Calls())
      if (c.kind == HandlerCall::kPerformEdit && c.id == static_cast<ParamID>(param)) v = c.value;
    return v;
  }
  int EditCount() const {
    int n = 0;
    for (const HandlerCall& c : handler.Calls())
      n += c.kind == HandlerCall::kBeginEdit || c.kind == HandlerCall::kPerformEdit || c.kind == HandlerCall::kEndEdit;
    return n;
  }

  IGraphics* ui = nullptr;
  SmootherDisplayControl* display = nullptr;
  IColor accent;  // the layout's
};

}  // namespace ulvaren_local
