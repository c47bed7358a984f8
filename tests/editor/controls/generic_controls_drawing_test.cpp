// What the generic controls draw, read from the draw log: the pills' states, the knob's ring under
// its value arc, the width mode switch's segments and the decision readout's centred pair.

#include <gtest/gtest.h>

#include <utility>

#include "src/editor/controls/pill_toggle_control.h"
#include "src/editor/controls/ring_knob_control.h"
#include "src/editor/panels/width/width_decided_readout.h"
#include "src/editor/panels/width/width_mode_switch.h"
#include "tests/editor/controls_test_support.h"

namespace halvorsk::controls::test {
namespace {

// IColor takes alpha first, then red, green and blue, as accentFill below shows by copying
// kAccent's R, G and B under a new alpha.
constexpr IColor kAccent{255, 0, 200, 160};
constexpr IColor kWhite{255, 250, 250, 250};
// kFaint and kDim are kWhite's channels at lower alpha (56 and 107); the cases pick between them
// for outlines and texts.
constexpr IColor kFaint{56, 250, 250, 250};
constexpr IColor kDim{107, 250, 250, 250};
const IText kStyle(11.f, kWhite, "Roboto-Regular");

// Each case sets value, lit-when-off, lock and control weight, then reads back the pill's four
// calls: back, outline, dot and text.
TEST(GenericControlsDrawing, PillShowsOnOffLitLockedAndDimmed) {
  enum Lock { kNoLock, kUnlocked, kLocked };
  struct Case {
    const char* name;
    double value;
    bool litWhenOff;
    Lock lock;
    float controlWeight;
    const char* text;
    IColor outline, dot;
    // The blend weight every call must carry: the control's weight, times 0.55 while the lock
    // function returns true, so 1 × 0.55 = 0.55 and 0.5 × 0.55 = 0.275.
    float weight;
  };
  // A lit-when-off pill shows its accent dot at value 0, a plain one at value 1; an installed lock
  // that returns false draws exactly like no lock.
  const Case kCases[] = {
      {"Bypass off", 0.0, true, kNoLock, 1.f, "ACTIVE", kDim, kAccent, 1.f},
      {"Bypass on", 1.0, true, kNoLock, 1.f, "BYPASSED", kFaint, kFaint, 1.f},
      {"section off", 0.0, false, kNoLock, 1.f, "OFF", kFaint, kFaint, 1.f},
      {"section on", 1.0, false, kNoLock, 1.f, "ON", kDim, kAccent, 1.f},
      {"LOOKAHEAD under True Peak", 0.0, false, kLocked, 1.f, "ON", kDim, kAccent, 0.55f},
      {"locked under a half shade", 0.0, false, kLocked, 0.5f, "ON", kDim, kAccent, 0.275f},
      {"True Peak gone off again", 0.0, false, kUnlocked, 1.f, "OFF", kFaint, kFaint, 1.f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HeadlessEditor e;
    // The first label is the one drawn at value 0 and the second at value 1, as the cases' text
    // column shows.
    auto* pill = e.Attach(new PillToggleControl({100, 100, 180, 120}, 0, c.litWhenOff ? "ACTIVE" : "OFF",
                                                c.litWhenOff ? "BYPASSED" : "ON", kStyle, 1.f, kAccent, c.litWhenOff));
    pill->SetValue(c.value);
    // kNoLock installs no function at all, so the unlocked case checks a present function that
    // answers false; the bool is captured by value.
    if (c.lock != kNoLock) pill->SetLockedFunc([locked = c.lock == kLocked] { return locked; });
    // This control-level weight is what the lock's 0.55 multiplies in the expected weights.
    pill->SetBlend(IBlend(EBlend::Default, c.controlWeight));
    DrawLogged(e);

    // Each list holds only this pill's calls of one op, in drawing order.
    const auto back = CallsOf(e.g, pill, EDrawOp::FillRoundRect);
    const auto outline = CallsOf(e.g, pill, EDrawOp::DrawRoundRect);
    const auto dot = CallsOf(e.g, pill, EDrawOp::FillEllipse);
    const auto text = CallsOf(e.g, pill, EDrawOp::DrawText);
    // Exactly one of each, so a part drawn twice also fails.
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(dot.size(), 1u);
    ASSERT_EQ(text.size(), 1u);
    // Height 20: corner radius 10, the dot 5 across from 6 px inside, the text up to 6 px before the end.
    EXPECT_EQ(back[0].color, (IColor{255, 20, 20, 20}));
    EXPECT_EQ(back[0].args, std::vector<float>{10.f});
    EXPECT_EQ(outline[0].color, c.outline);
    EXPECT_EQ(outline[0].thickness, 1.f);
    EXPECT_EQ(dot[0].color, c.dot);
    // The dot is centred on the pill's middle y 110, so it runs 107.5 to 112.5.
    EXPECT_EQ(dot[0].rect, (IRECT{106, 107.5f, 111, 112.5f}));
    EXPECT_EQ(text[0].text, c.text);
    // The text box starts at the dot's right edge, 111, ends at 180 − 6 = 174 and keeps the pill's
    // full height.
    EXPECT_EQ(text[0].rect, (IRECT{111, 100, 174, 120}));
    // Every part must carry the blend, so dimming or locking shades the whole pill and not just
    // its back.
    for (const auto* call : {&back[0], &outline[0], &dot[0], &text[0]}) {
      EXPECT_TRUE(call->hasBlend);
      EXPECT_FLOAT_EQ(call->blendWeight, c.weight) << DrawOpName(call->op);
    }
  }
}

TEST(GenericControlsDrawing, KnobDrawsItsWholeRingBeforeTheValueArcFromTheAnchor) {
  constexpr IColor kRing{36, 250, 250, 250};
  struct Case {
    const char* name;
    float anchor;
    double value;
    std::vector<std::pair<float, float>> valueArcs;  // from, to in degrees, 0 up, clockwise
  };
  // The sweep is −135 to 135, 270 degrees: 0.75 gives −135 + 0.75 × 270 = 67.5. With anchor 0, 0.5
  // lands on the anchor and draws no arc, while 0.25 lands at −67.5 and the arc runs from there up
  // to the anchor.
  const Case kCases[] = {
      {"from the start", -135.f, 0.75, {{-135.f, 67.5f}}},
      {"at the start", -135.f, 0.0, {}},
      {"Width at its centre", 0.f, 0.5, {}},
      {"Width wider", 0.f, 0.75, {{0.f, 67.5f}}},
      {"Width narrower", 0.f, 0.25, {{-67.5f, 0.f}}},
  };
  // kX1 is set to the accent because the value arcs must be drawn in kAccent; label and value are
  // hidden so only arcs are checked.
  const IVStyle style = DEFAULT_STYLE.WithShowLabel(false).WithShowValue(false).WithColor(kX1, kAccent);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HeadlessEditor e;
    auto* knob = e.Attach(new RingKnobControl({100, 100, 160, 160}, 0, "", style, false, false, -135.f, 135.f,
                                              c.anchor, EDirection::Vertical, 4.0, 2.f, kRing));
    knob->SetValue(c.value);
    DrawLogged(e);
    const auto arcs = CallsOf(e.g, knob, EDrawOp::DrawArc);
    // One ring plus the expected value arcs, so a value on the anchor must draw no zero-length
    // arc.
    ASSERT_EQ(arcs.size(), 1 + c.valueArcs.size());
    // A 60 px square: radius 30, the 2 px track centred 1 px inside it.
    EXPECT_EQ(arcs[0].color, kRing);
    // Centre (130, 130) is the square's middle; the ring always spans the full sweep and comes
    // first, so the value arc lies over it.
    EXPECT_EQ(arcs[0].args, (std::vector<float>{130.f, 130.f, 29.f, -135.f, 135.f}));
    EXPECT_EQ(arcs[0].thickness, 2.f);
    EXPECT_TRUE(arcs[0].hasBlend);
    for (std::size_t i = 0; i < c.valueArcs.size(); ++i) {
      const DrawCall& arc = arcs[i + 1];
      EXPECT_EQ(arc.color, kAccent);
      // Only the angles of the value arcs are checked, not their centre, radius or thickness.
      EXPECT_FLOAT_EQ(arc.args[3], c.valueArcs[i].first);
      EXPECT_FLOAT_EQ(arc.args[4], c.valueArcs[i].second);
    }
  }
}

TEST(GenericControlsDrawing, ModeSwitchFillsAndOutlinesTheSelectedSegmentInTheAccent) {
  // 90 px high: 26 px segments with 6 px gaps.
  const IRECT kSegments[] = {{100, 100, 160, 126}, {100, 132, 160, 158}, {100, 164, 160, 190}};
  const char* const kLabels[] = {"AUTO", "STEREO", "MONO"};
  // The fill is the accent at alpha 56, the same alpha as kFaint.
  const IColor accentFill{56, kAccent.R, kAccent.G, kAccent.B};
  for (int selected = 0; selected < 3; ++selected) {
    SCOPED_TRACE(selected);
    HeadlessEditor e;
    auto* modes = e.Attach(new width_panel::ModeSwitchControl({100, 100, 160, 190}, 1, kStyle, kAccent));
    // Values 0, 0.5 and 1 select the three segments in order.
    modes->SetValue(0.5 * selected);
    DrawLogged(e);
    const auto fills = CallsOf(e.g, modes, EDrawOp::FillRoundRect);
    const auto outlines = CallsOf(e.g, modes, EDrawOp::DrawRoundRect);
    const auto texts = CallsOf(e.g, modes, EDrawOp::DrawText);
    // Only the selected segment gets a fill.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, kSegments[selected]);
    EXPECT_EQ(fills[0].color, accentFill);
    // Radius 13 is half the 26 px segment height, so each segment's ends are fully round.
    EXPECT_EQ(fills[0].args, std::vector<float>{13.f});
    ASSERT_EQ(outlines.size(), 3u);
    ASSERT_EQ(texts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(outlines[i].rect, kSegments[i]);
      EXPECT_EQ(outlines[i].args, std::vector<float>{13.f});
      EXPECT_EQ(outlines[i].color, i == selected ? kAccent : kFaint);
      EXPECT_EQ(texts[i].text, kLabels[i]);
      EXPECT_EQ(texts[i].rect, kSegments[i]);
      EXPECT_EQ(texts[i].color, i == selected ? kWhite : kDim);
      // Unlike the pill's calls, the labels are drawn without a blend.
      EXPECT_FALSE(texts[i].hasBlend);
    }
  }
}

TEST(GenericControlsDrawing, ReadoutCentresLabelAndValueAsOneLineEveryFrame) {
  struct Case {
    const char* label;
    const char* value;
  };
  // The last two cases leave one side empty, where only the other text may be drawn.
  const Case kCases[] = {{"mono track:", "inert"}, {"chose", "STEREO"}, {"listening", ""}, {"", "MONO"}};
  const IRECT bounds{200, 300, 400, 316};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.label) + "|" + c.value);
    HeadlessEditor e(1.f, 600, 400);
    // The lambda captures the case by reference and builds the pair on every call.
    auto decision = [&c] { return std::make_pair<std::string, std::string>(c.label, c.value); };
    auto* readout = e.Attach(new width_panel::DecidedReadoutControl(bounds, kStyle.WithFGColor(kDim), kStyle, decision));
    // The readout lets clicks through to whatever lies under it.
    EXPECT_TRUE(readout->GetIgnoreMouse());
    DrawLogged(e);
    // Clearing after the first frame means the calls checked below come from the second frame
    // alone.
    e.g.ClearDrawLog();
    ASSERT_TRUE(e.g.DrawFrame());  // nothing else changed: only the readout asks to be drawn
    const auto texts = CallsOf(e.g, readout, EDrawOp::DrawText);
    // Both is true only when neither string is empty; *c.label tests the first character.
    const bool both = *c.label && *c.value;
    ASSERT_EQ(texts.size(), both ? 2u : 1u);
    for (const DrawCall& t : texts) {
      EXPECT_EQ(t.style.mAlign, EAlign::Near);
      // The label takes the dimmed style passed first, the value the white style.
      EXPECT_EQ(t.color, t.text == c.label ? kDim : kWhite);
      EXPECT_EQ(t.rect.T, bounds.T);
      EXPECT_EQ(t.rect.B, bounds.B);
    }
    // Each box is the text's width plus one pixel; the line from the first's left to the last's
    // right end has equal room on both sides.
    const float left = texts.front().rect.L;
    const float right = texts.back().rect.R - 1.f;
    EXPECT_NEAR(left - bounds.L, bounds.R - right, 1e-3f);
    // The line must be wider than 10 px, so the centring check cannot pass on an empty or
    // collapsed line.
    EXPECT_GT(right - left, 10.f);
    if (both) {
      // Label and value are set 4 px apart, measured from the label's text end, not its box end.
      EXPECT_NEAR(texts[1].rect.L - (texts[0].rect.R - 1.f), 4.f, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace halvorsk::controls::test
