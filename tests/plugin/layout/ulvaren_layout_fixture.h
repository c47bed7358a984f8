#pragma once
// The real plug-in's open editor with its whole layout, on the headless backend: pixel probes at
// design points, the window written as PNG under the build folder, and finding controls.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/image_backend.h"
#include "tests/igraphics/graphics_fixture.h"
#include "tests/plugin/local_ulvaren.h"

namespace ulvaren_local {

using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::ImageBackend;
using iplug::igraphics::IRECT;

class UlvarenLayout : public LocalUlvaren {
 protected:
  void SetUp() override { Make(); }

  // The editor open at a window scale, its first tick taken and a whole frame drawn.
  IGraphics* OpenEditor(float windowScale = 1.0f) {
    plug->SetEditorSize(static_cast<int>(880 * windowScale), static_cast<int>(628 * windowScale));
    EXPECT_NE(plug->OpenWindow(nullptr), nullptr);
    ui = plug->GetUI();
    if (ui == nullptr) return nullptr;
    Tick();
    DrawAll();
    return ui;
  }
  void DrawAll() {
    ui->SetAllControlsDirty();
    ui->DrawFrame();
  }
  ImageBackend& Image() { return static_cast<ImageBackend&>(ui->GetBackend()); }
  // The device pixel under a design point.
  IColor Probe(float x, float y) {
    const float s = ui->GetTotalScale();
    return Image().GetPixel(static_cast<int>(std::floor(x * s)), static_cast<int>(std::floor(y * s)));
  }
  void WritePNG(const std::string& name) { EXPECT_TRUE(Image().WritePNG(iplug::igraphics::test::RenderPath(name).string())); }

  // The first control of type T, or null.
  template <typename T>
  T* Find() const {
    return iplug::igraphics::test::FindControl<T>(*ui);
  }
  // The last control bound to a parameter (the knob, pill or switch a click reaches).
  IControl* ControlOfParam(int paramIdx) const {
    IControl* found = nullptr;
    for (int i = 0; i < ui->NControls(); ++i)
      if (ui->GetControl(i)->GetParamIdx() == paramIdx) found = ui->GetControl(i);
    return found;
  }
  void Click(float x, float y) {
    ui->OnMouseDown(x, y, iplug::igraphics::IMouseMod(true));
    ui->OnMouseUp(x, y, iplug::igraphics::IMouseMod(true));
  }

  IGraphics* ui = nullptr;
};

}  // namespace ulvaren_local
