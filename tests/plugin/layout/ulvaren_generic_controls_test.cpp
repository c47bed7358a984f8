// The generic controls on the real plug-in's open editor (attached here by the test, as the
// layout will attach them): a typed Width reaches the host as one gesture and the Width knob
// follows, a typed Threshold with the link on shows the values as the link left them, the
// decision readout reads the plug-in, and the grip meets the plug-in's own size limits.

#include <cmath>
#include <string>
#include <vector>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/image_backend.h"
#include "src/editor/controls/corner_scale_control.h"
#include "src/editor/controls/ring_knob_control.h"
#include "src/editor/controls/typed_caption_control.h"
#include "src/editor/panels/width/width_decided_readout.h"
#include "tests/plugin/local_ulvaren.h"

namespace ulvaren_local {
namespace {

using namespace iplug::igraphics;
using halvorsk::controls::RingKnobControl;
using halvorsk::controls::typed_value::TypedCaptionControl;
using Strings = std::vector<std::string>;

const IText kStyle(11.f, IColor(255, 250, 250, 250), "Roboto-Regular");

class UlvarenGenericControls : public LocalUlvaren {
 protected:
  void SetUp() override {
    Make();
    ASSERT_NE(plug->OpenWindow(nullptr), nullptr);
    ui = plug->GetUI();
    ASSERT_NE(ui, nullptr);
  }
  RingKnobControl* AttachKnob(int param, float anchor, const IRECT& r) {
    auto* knob = new RingKnobControl(r, param, "", DEFAULT_STYLE, false, false, -135.f, 135.f, anchor,
                                     EDirection::Vertical, 4.0, 2.f, IColor(36, 250, 250, 250));
    ui->AttachControl(knob);
    knob->SetValueFromDelegate(plug->GetParam(param)->GetNormalized());
    return knob;
  }
  TypedCaptionControl* AttachCaption(int param, const IRECT& r) {
    auto* caption = new TypedCaptionControl(r, param, kStyle, kStyle);
    ui->AttachControl(caption);
    caption->SetValueFromDelegate(plug->GetParam(param)->GetNormalized());
    return caption;
  }
  // A click on the caption, its text erased, the text typed and Return; the click's own empty
  // gesture is left out of the handler's record.
  void TypeInto(const IRECT& caption, const char* text) {
    ui->OnMouseDown(caption.MW(), caption.MH(), IMouseMod(true));
    ui->OnMouseUp(caption.MW(), caption.MH(), IMouseMod(true));
    ASSERT_TRUE(ui->IsTextEntryOpen());
    handler.Clear();
    for (int i = 0; i < 10; ++i) ui->OnKeyDown(IKeyPress{"", kVK_BACK, {}});
    for (const char* c = text; *c; ++c) ui->OnKeyDown(IKeyPress{std::string(1, *c), kVK_NONE, {}});
    ui->OnKeyDown(IKeyPress{"", kVK_RETURN, {}});
  }
  // The edits the host saw for a parameter: "begin", "perform <value>", "end".
  Strings EditsOf(int param) const {
    Strings out;
    for (const HandlerCall& c : handler.Calls()) {
      if (c.id != static_cast<ParamID>(param)) continue;
      if (c.kind == HandlerCall::kBeginEdit) out.push_back("begin");
      if (c.kind == HandlerCall::kEndEdit) out.push_back("end");
      if (c.kind == HandlerCall::kPerformEdit) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "perform %.4f", c.value);
        out.push_back(buf);
      }
    }
    return out;
  }

  IGraphics* ui = nullptr;
};

TEST_F(UlvarenGenericControls, TypedWidthIsOneHostGestureAndTheKnobFollows) {
  const IRECT captionRect{400, 300, 460, 314};
  RingKnobControl* knob = AttachKnob(kWidth, 0.f, {400, 230, 460, 290});
  TypedCaptionControl* caption = AttachCaption(kWidth, captionRect);
  TypeInto(captionRect, "50");
  EXPECT_EQ(EditsOf(kWidth), (Strings{"begin", "perform 0.7500", "end"}));
  EXPECT_DOUBLE_EQ(Plain(kWidth), 50.0);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.75);
  EXPECT_DOUBLE_EQ(caption->GetValue(), 0.75);
  EXPECT_EQ(caption->GetParamDisplayText(true), "+50");
}

TEST_F(UlvarenGenericControls, TypedThresholdWithTheLinkShowsBothValuesAsTheLinkLeftThem) {
  SetPlain(kLimiterLink, 1.0);
  const IRECT captionRect{400, 300, 460, 314};
  TypedCaptionControl* threshold = AttachCaption(kLimiterThreshold, captionRect);
  RingKnobControl* ceilingKnob = AttachKnob(kLimiterCeiling, -135.f, {500, 230, 560, 290});
  // Threshold 0 and Ceiling -0.3 move together, so the Ceiling stops at -30 and the Threshold at -29.7.
  TypeInto(captionRect, "-30");
  EXPECT_NEAR(Plain(kLimiterThreshold), -29.7, 1e-6);  // the default Ceiling is -0.3 in single precision
  EXPECT_NEAR(Plain(kLimiterCeiling), -30.0, 1e-9);
  EXPECT_NEAR(threshold->GetValue(), 0.01, 1e-6);
  EXPECT_NEAR(ceilingKnob->GetValue(), 0.0, 1e-9);
  EXPECT_EQ(EditsOf(kLimiterThreshold), (Strings{"begin", "perform 0.0000", "perform 0.0100", "end"}));
  EXPECT_EQ(EditsOf(kLimiterCeiling), (Strings{"begin", "perform 0.0000", "end"}));
}

TEST_F(UlvarenGenericControls, DecisionFollowsTheChannelsTheModeAndTheDetector) {
  using Decision = std::pair<std::string, std::string>;
  Start();
  Run(Constant(2, 256, 0.0));
  EXPECT_EQ(plug->GetWidthDecision(), Decision("listening", ""));
  // The same signal on both sides: mono material, decided half a second after it starts.
  Planar<double> dualMono(2, std::vector<double>(12288));
  for (std::size_t i = 0; i < dualMono[0].size(); ++i) dualMono[0][i] = dualMono[1][i] = 0.3 * std::sin(0.05 * i);
  Run(dualMono);
  EXPECT_EQ(plug->GetWidthDecision(), Decision("listening", ""));  // a quarter of a second
  Run(dualMono);
  Run(dualMono);
  EXPECT_EQ(plug->GetWidthDecision(), Decision("chose", "MONO"));
  SetPlain(kWidthMode, kWidthModeStereo);
  Run(dualMono);
  EXPECT_EQ(plug->GetWidthDecision(), Decision("narrow or wide", ""));
  SetPlain(kWidthMode, kWidthModeMono);
  Run(dualMono);
  EXPECT_EQ(plug->GetWidthDecision(), Decision("from mono", ""));

  // A mono track (1-1): the section never runs. The readout centres its pair.
  plug->setProcessing(false);
  plug->setActive(false);
  SpeakerArrangement mono = SpeakerArr::kMono;
  ASSERT_EQ(Processor()->setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
  Start();
  Run(Constant(1, 256, 0.1), 1);
  EXPECT_EQ(plug->GetWidthDecision(), Decision("mono track:", "inert"));
  const IRECT bounds{340, 400, 540, 416};
  auto* readout = new width_panel::DecidedReadoutControl(bounds, kStyle.WithFGColor(IColor(107, 250, 250, 250)), kStyle,
                                                         [this] { return plug->GetWidthDecision(); });
  ui->AttachControl(readout);
  ui->EnableDrawLog(true);
  ui->DrawFrame();
  std::vector<DrawCall> texts;
  for (const DrawCall& c : ui->GetDrawLog())
    if (c.control == readout && c.op == EDrawOp::DrawText) texts.push_back(c);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "mono track:");
  EXPECT_EQ(texts[1].text, "inert");
  EXPECT_NEAR(texts[0].rect.L - bounds.L, bounds.R - (texts[1].rect.R - 1.f), 1e-3f);
  EXPECT_NEAR(texts[1].rect.L - (texts[0].rect.R - 1.f), 4.f, 1e-3f);
}

TEST_F(UlvarenGenericControls, GripStopsAtThePluginsOwnSizeLimits) {
  ui->AttachControl(new CornerScaleControl({866, 614, 878, 626}));
  auto& image = dynamic_cast<ImageBackend&>(ui->GetBackend());
  struct Case {
    float dX;
    float scale;
    std::pair<int, int> window;
  };
  const Case kCases[] = {{88.f, 1.1f, {968, 691}}, {5000.f, 2.f, {1760, 1256}}, {-5000.f, 0.75f, {660, 471}}};
  for (const Case& c : kCases) {
    ui->OnMouseDown(872, 620, IMouseMod(true));
    ui->OnMouseDrag(872 + c.dX, 620, c.dX, 0, IMouseMod(true));
    ui->OnMouseUp(872 + c.dX, 620, IMouseMod(true));
    EXPECT_NEAR(ui->GetDrawScale(), c.scale, 1e-6) << c.dX;
    EXPECT_EQ(image.WindowSizeRequests().back(), c.window) << c.dX;
    EXPECT_EQ(plug->GetEditorWidth(), c.window.first) << c.dX;
  }
}

}  // namespace
}  // namespace ulvaren_local
