// The DELTA latch: its lit and unlit look from the drawing log, any button flipping what its
// getter says, and the latch without its functions.

#include <gtest/gtest.h>

#include "src/editor/panels/smoother/latch_button_control.h"
#include "tests/editor/panels/smoother/node_controls_fixture.h"

namespace smoother_panel::test {
namespace {

// The expected calls are built per state: an unlit latch draws an outline then its text, and a lit
// one adds a fill before both, so the outline and text are drawn over it.
TEST(LatchButton, LitIsFilledAndOutlinedInTheAccentUnlitOutlinedFaintly) {
  NodePanel p;
  bool state = false;
  auto* latch = p.Attach(new LatchButtonControl(kDeltaBounds, "DELTA", kPill, kAccent, [&] { return state; },
                                                [&](bool on) { state = on; }));
  for (bool lit : {false, true}) {
    state = lit;
    const std::vector<DrawCall> calls = p.Frame(latch);
    struct Expected {
      EDrawOp op;
      IColor color;
    };
    std::vector<Expected> expected;
    if (lit) expected.push_back({EDrawOp::FillRoundRect, {77, 255, 157, 46}});
    expected.push_back({EDrawOp::DrawRoundRect, lit ? kAccent : IColor(82, 250, 250, 250)});
    expected.push_back({EDrawOp::DrawText, kWhite});
    ASSERT_EQ(calls.size(), expected.size()) << lit;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].op, expected[i].op) << lit << " " << i;
      EXPECT_EQ(calls[i].color, expected[i].color) << lit << " " << i;
      EXPECT_EQ(calls[i].rect, kDeltaBounds) << lit << " " << i;
      // No call of either state carries a blend.
      EXPECT_FALSE(calls[i].hasBlend);
      if (calls[i].op != EDrawOp::DrawText) {
        // Both rounded shapes pass one argument, a 12 px corner radius; the fill logs a thickness
        // of 0 and the outline a thickness of 1.
        EXPECT_EQ(calls[i].args, std::vector<float>{12.0f});
        EXPECT_EQ(calls[i].thickness, calls[i].op == EDrawOp::DrawRoundRect ? 1.0f : 0.0f);
      }
    }
    EXPECT_EQ(calls.back().text, "DELTA");
    EXPECT_EQ(calls.back().style, kPill);
  }
}

// The getter says true in every case that has one, so a press that reaches the setter must send
// false, the opposite of what the getter says, once per press.
TEST(LatchButton, AnyButtonSetsTheOppositeOfTheGetterAndWithoutFunctionsNothing) {
  struct Case {
    const char* name;
    bool getter, setter;
    IMouseMod mod;
    int sets;            // setter calls after one press
    bool drawnLit;       // with the getter saying true
  };
  const Case kCases[] = {
      {"left", true, true, kLeft, 1, true},
      {"right", true, true, kRight, 1, true},
      {"no getter: unlit, ignores the press", false, true, kLeft, 0, false},
      {"no setter: ignores the press", true, false, kLeft, 0, true},
  };
  for (const Case& c : kCases) {
    NodePanel p;
    int sets = 0;
    bool last = false;
    LatchGetter getter;
    LatchSetter setter;
    if (c.getter) getter = [] { return true; };
    if (c.setter) {
      setter = [&](bool on) {
        ++sets;
        last = on;
      };
    }
    // Each case gets a fresh panel, so the set count and the log belong to that case alone.
    auto* latch = p.Attach(new LatchButtonControl(kDeltaBounds, "DELTA", kPill, kAccent, getter, setter));
    p.Click(kDeltaBounds.MW(), kDeltaBounds.MH(), c.mod);
    EXPECT_EQ(sets, c.sets) << c.name;
    if (sets > 0) {
      EXPECT_FALSE(last) << c.name;
    }
    // Whether the first drawn call is a fill tells lit from unlit; with no getter the latch draws
    // unlit.
    EXPECT_EQ(p.Frame(latch).front().op == EDrawOp::FillRoundRect, c.drawnLit) << c.name;
    // The latch works only through its setter: no press here reaches the host's parameters.
    EXPECT_TRUE(p.delegate.log.empty()) << c.name;
  }
  // A double-click is two presses: on, then off again.
  NodePanel p;
  bool state = false;
  p.Attach(new LatchButtonControl(kDeltaBounds, "DELTA", kPill, kAccent, [&] { return state; },
                                  [&](bool on) { state = on; }));
  // The first press flips the false state to true.
  p.Click(700.0f, 120.0f);
  EXPECT_TRUE(state);
  // A double-click is delivered as a press of its own, so it flips the state back.
  p.g.OnMouseDblClick(700.0f, 120.0f, kLeft);
  p.g.OnMouseUp(700.0f, 120.0f, kLeft);
  EXPECT_FALSE(state);
}

}  // namespace
}  // namespace smoother_panel::test
