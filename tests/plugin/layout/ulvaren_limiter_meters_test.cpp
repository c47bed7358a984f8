// The Limiter panel through the real plug-in with its editor open (headless): the idle tick hands
// the Limiter's reduction and output peak to the two meters it finds by their tags, a steady
// signal then costs no drawing, the ceiling line follows Limiter Ceiling; a closed editor is not
// fed and its maxima are not raised; a reopened editor's meters start afresh; the padlock links
// Threshold and Ceiling, a click and each press of a double-click in a gesture of its own.

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/limiter/output_meter_control.h"
#include "src/editor/panels/limiter/reduction_meter_control.h"
#include "src/plugin/layout/control_tags.h"
#include "tests/plugin/local_ulvaren.h"

namespace ulvaren_local {
namespace {

using halvorsk::controls::limiter_panel::OutputMeterControl;
using halvorsk::controls::limiter_panel::ReductionMeterControl;
using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;

constexpr char kMinus[] = "\xE2\x88\x92";

// A full-scale 1 kHz tone at 48 kHz on both channels; its sample peaks reach 1.0 exactly.
Planar<double> Tone(double seconds) {
  Planar<double> tone(2, std::vector<double>(static_cast<std::size_t>(seconds * 48000.0)));
  for (std::size_t i = 0; i < tone[0].size(); ++i)
    tone[0][i] = tone[1][i] = std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / 48000.0);
  return tone;
}

class UlvarenLimiterPanel : public LocalUlvaren {
 protected:
  void SetUp() override {
    Make();
    SetPlain(kLimiterThreshold, -10.0);
    SetPlain(kLimiterCeiling, -0.3);
    Start();
  }

  // The editor open with its layout's meters; they read the instance's clock, the test's.
  IGraphics* Open() {
    EXPECT_NE(plug->OpenWindow(nullptr), nullptr);
    IGraphics* ui = plug->GetUI();
    if (ui == nullptr) return nullptr;
    panel.reduction = dynamic_cast<ReductionMeterControl*>(ui->GetControlWithTag(kCtrlTagReductionMeter));
    panel.output = dynamic_cast<OutputMeterControl*>(ui->GetControlWithTag(kCtrlTagOutputMeter));
    EXPECT_NE(panel.reduction, nullptr);
    EXPECT_NE(panel.output, nullptr);
    ui->EnableDrawLog(true);
    return ui;
  }
  // What the host saw for id, as "begin", "perform <value>", "end".
  std::vector<std::string> EditsOf(ParamID id) const {
    std::vector<std::string> out;
    for (const HandlerCall& c : handler.Calls()) {
      if (c.id != id) continue;
      if (c.kind == HandlerCall::kBeginEdit) out.push_back("begin");
      if (c.kind == HandlerCall::kPerformEdit) out.push_back("perform " + std::to_string(static_cast<int>(c.value)));
      if (c.kind == HandlerCall::kEndEdit) out.push_back("end");
    }
    return out;
  }
  // The editor's maxima as the audio thread left them, taken.
  std::pair<float, float> TakeEditorMaxima() {
    auto& meters = const_cast<ulvaren::plugin::SignalChain&>(plug->Chain()).Meters();
    return {meters.TakeMeterReduction(), meters.TakeMeterOutputPeak()};
  }
  // The number the reduction meter's value text shows (its sign dropped), from a fresh frame.
  float ShownReduction(IGraphics* ui) {
    panel.reduction->SetDirty(false);
    ui->ClearDrawLog();
    ui->DrawFrame();
    for (const DrawCall& c : ui->GetDrawLog())
      if (c.control == panel.reduction && c.op == EDrawOp::DrawText && c.text.rfind(kMinus, 0) == 0)
        return std::strtof(c.text.c_str() + 3, nullptr);
    return -1.0f;
  }
  float CeilingLineY(IGraphics* ui) {
    for (const DrawCall& c : ui->GetDrawLog())
      if (c.control == panel.output && c.op == EDrawOp::DrawLine) return c.args[1];
    return -1.0f;
  }

  struct {
    ReductionMeterControl* reduction = nullptr;
    OutputMeterControl* output = nullptr;
  } panel;
};

TEST_F(UlvarenLimiterPanel, TheNextTickShowsTheReductionAndTheOutputAtTheCeiling) {
  IGraphics* ui = Open();
  ASSERT_NE(ui, nullptr);
  Run(Tone(0.5));
  Tick();
  // A full-scale tone at threshold −10 dB is pulled down by about 10 dB, to the ceiling.
  EXPECT_NEAR(panel.reduction->Meter().value, 10.0f, 0.5f);
  EXPECT_NEAR(ShownReduction(ui), 10.0f, 0.5f);
  EXPECT_NEAR(panel.output->Meter().hold, -0.3f, 0.1f);
  EXPECT_NEAR(CeilingLineY(ui), 426.0f + 105.0f * 0.3f / 30.0f, 1e-3f);

  // The same tone goes on: nothing moves, and neither meter is drawn (the live display and
  // readouts elsewhere still are).
  ui->DrawFrame();
  for (int i = 0; i < 3; ++i) {
    Run(Tone(0.02));
    Tick();
    EXPECT_FALSE(panel.reduction->IsDirty()) << i;
    EXPECT_FALSE(panel.output->IsDirty()) << i;
    ui->ClearDrawLog();
    ui->DrawFrame();
    for (const DrawCall& c : ui->GetDrawLog())
      ASSERT_TRUE(c.control != panel.reduction && c.control != panel.output) << i;
  }

  // The ceiling line follows Limiter Ceiling at the next tick.
  SetPlain(kLimiterCeiling, -6.0);
  Run(Tone(0.02));
  Tick();
  ui->ClearDrawLog();
  ASSERT_TRUE(ui->DrawFrame());
  EXPECT_NEAR(CeilingLineY(ui), 426.0f + 105.0f * 6.0f / 30.0f, 1e-3f);
}

TEST_F(UlvarenLimiterPanel, AClosedEditorIsNotFedAndItsMaximaAreNotRaised) {
  Run(Tone(0.25));
  Tick();
  EXPECT_LT(plug->getGainReductionValueInDb(), -5.0);  // the Limiter did work, for the host
  EXPECT_EQ(TakeEditorMaxima(), std::make_pair(0.0f, 0.0f));

  // Once open, the same signal raises them.
  Open();
  Run(Tone(0.25));
  const auto open = TakeEditorMaxima();
  EXPECT_GT(open.first, 5.0f);
  EXPECT_GT(open.second, 0.5f);
}

TEST_F(UlvarenLimiterPanel, AReopenedEditorsMetersStartFromTheirOwnValues) {
  Open();
  Run(Tone(0.25));
  Tick();
  ASSERT_GT(panel.reduction->Meter().value, 5.0f);
  Run(Tone(0.25));  // maxima raised after the last tick, never taken
  plug->CloseWindow();

  Open();
  struct Seen {
    float reduction, reductionHold, output, outputHold;
  };
  auto seen = [&] {
    return Seen{panel.reduction->Meter().value, panel.reduction->Meter().hold, panel.output->Meter().value,
                panel.output->Meter().hold};
  };
  for (const char* when : {"as made", "after the first tick"}) {
    const Seen s = seen();
    EXPECT_EQ(s.reduction, 0.0f) << when;
    EXPECT_EQ(s.reductionHold, 0.0f) << when;
    EXPECT_EQ(s.output, -60.0f) << when;
    EXPECT_EQ(s.outputHold, -60.0f) << when;
    Tick();
  }
}

TEST_F(UlvarenLimiterPanel, ThePadlockLinksThresholdAndCeilingInGestures) {
  IGraphics* ui = Open();
  ASSERT_NE(ui, nullptr);
  handler.Clear();
  ui->OnMouseDown(668, 454, {true});
  ui->OnMouseUp(668, 454, {true});
  EXPECT_EQ(Plain(kLimiterLink), 1.0);
  EXPECT_EQ(EditsOf(kLimiterLink), (std::vector<std::string>{"begin", "perform 1", "end"}));

  // Linked, a Threshold edit in the editor moves Ceiling by as much.
  plug->SetParameterFromEditor(kLimiterThreshold, -12.0);
  EXPECT_NEAR(Plain(kLimiterCeiling), -2.3, 1e-9);

  // A double-click is two presses, each toggling in a gesture of its own.
  handler.Clear();
  ui->OnMouseDown(668, 454, {true});
  ui->OnMouseUp(668, 454, {true});
  ui->OnMouseDblClick(668, 454, {true});
  ui->OnMouseUp(668, 454, {true});
  EXPECT_EQ(EditsOf(kLimiterLink), (std::vector<std::string>{"begin", "perform 0", "end", "begin", "perform 1", "end"}));

  // Unlinked, Threshold moves alone.
  ui->OnMouseDown(668, 454, {true});
  ui->OnMouseUp(668, 454, {true});
  ASSERT_EQ(Plain(kLimiterLink), 0.0);
  plug->SetParameterFromEditor(kLimiterThreshold, -15.0);
  EXPECT_NEAR(Plain(kLimiterCeiling), -2.3, 1e-9);
}

}  // namespace
}  // namespace ulvaren_local
