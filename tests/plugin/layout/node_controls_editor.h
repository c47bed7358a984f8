/*
 * Test fixture that opens the plug-in's editor headlessly on top of the display fixture and finds
 * the node readout, CUT readout, DELTA latch and node chips among its controls. SetUp opens at
 * scale 1. Reopen closes the window and runs the lookup again, so the four pointers are refreshed.
 * Frame redraws everything with the draw log on and keeps one control's calls; TextsOf keeps only
 * the texts among them.
 */
#pragma once
// The real plug-in's open editor (headless) with the SMOOTHER panel's node readout, CUT readout,
// DELTA latch, Smoother display and node chips that its layout attached.

#include <string>
#include <vector>

#include "framework/igraphics/stock_controls.h"
#include "src/editor/panels/smoother/cut_readout_control.h"
#include "src/editor/panels/smoother/latch_button_control.h"
#include "src/editor/panels/smoother/node_chips_control.h"
#include "src/editor/panels/smoother/node_readout_control.h"
#include "tests/editor/panels/smoother/smoother_panel_styles.h"
#include "tests/plugin/layout/smoother_display_editor.h"

namespace ulvaren_local {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using smoother_panel::CutReadoutControl;
using smoother_panel::LatchButtonControl;
using smoother_panel::NodeChipsControl;
using smoother_panel::NodeReadoutControl;

using smoother_panel::test::kChipsBounds;
using smoother_panel::test::kCutBounds;
using smoother_panel::test::kCutValue;
using smoother_panel::test::kDeltaBounds;
using smoother_panel::test::kDim;
using smoother_panel::test::kFaint;
using smoother_panel::test::kMainPanel;
using smoother_panel::test::kMainPanelBounds;
using smoother_panel::test::kPill;
using smoother_panel::test::kReadoutBounds;
using smoother_panel::test::kReadoutDim;
using smoother_panel::test::kReadoutEntry;
using smoother_panel::test::kReadoutWhite;
using smoother_panel::test::kSmallDim;
using smoother_panel::test::kSmallWhite;
using smoother_panel::test::kWhite;

class NodeControlsEditor : public SmootherDisplayEditor {
 protected:
  void SetUp() override { OpenNodeEditor(); }

  void OpenNodeEditor(float windowScale = 1.0f) {
    OpenView(windowScale);
    readout = Find<NodeReadoutControl>();
    cut = Find<CutReadoutControl>();
    delta = Find<LatchButtonControl>();
    chips = Find<NodeChipsControl>();
    // On failure, ASSERT_TRUE returns from this void method, so the display lookup and the handler
    // clearing do not run.
    ASSERT_TRUE(readout && cut && delta && chips);
    FindDisplay();
    // Cleared so that what the opening left in the handler is not counted by the edit checks that
    // follow.
    handler.Clear();
  }
  void Reopen(float windowScale = 1.0f) {
    plug->CloseWindow();
    OpenNodeEditor(windowScale);
  }

  // One frame with everything drawn and the log on; the calls of control.
  std::vector<DrawCall> Frame(const iplug::igraphics::IControl* control) {
    ui->EnableDrawLog(true);
    ui->ClearDrawLog();
    // Without this, a control with nothing changed would not draw, and its calls would be missing
    // from the log.
    ui->SetAllControlsDirty();
    ui->DrawFrame();
    std::vector<DrawCall> calls;
    // The log covers the whole frame, so each call is matched by the control that made it.
    for (const DrawCall& c : ui->GetDrawLog())
      if (c.control == control) calls.push_back(c);
    return calls;
  }
  // The texts control drew in one frame.
  std::vector<std::string> TextsOf(const iplug::igraphics::IControl* control) {
    std::vector<std::string> texts;
    for (const DrawCall& c : Frame(control))
      if (c.op == EDrawOp::DrawText) texts.push_back(c.text);
    return texts;
  }
  // The middle of chip k.
  static float ChipX(int chip) { return kChipsBounds.L + 50.0f * float(chip) + 22.0f; }
  // Together with ChipX this gives a press point: chip 3 is pressed at kChipsBounds.L + 50 × 3 +
  // 22 = L + 172, on the row's vertical middle.
  static float ChipY() { return kChipsBounds.MH(); }

  NodeReadoutControl* readout = nullptr;
  CutReadoutControl* cut = nullptr;
  LatchButtonControl* delta = nullptr;
  NodeChipsControl* chips = nullptr;
};

}  // namespace ulvaren_local
