// The node chips from the drawing log: where each chip sits, how an on, an off and the selected
// chip look, and the labels' colours; what presses with either button send; and when the chips redraw.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/editor/panels/smoother/node_chips_control.h"
#include "tests/editor/panels/smoother/node_controls_fixture.h"

namespace smoother_panel::test {
namespace {

// The chips read and set the selected node through the fixture's selected field.
NodeChipsControl* AttachChips(NodePanel& p) {
  return p.Attach(new NodeChipsControl(kChipsBounds, kParamBase, &p.selected, kSmallWhite, kAccent, kFaint, kWhite,
                                       kWhite, kDim));
}

TEST(NodeChips, SixChipsOnOffAndTheSelectedRing) {
  NodePanel p;
  NodeChipsControl* chips = AttachChips(p);
  // Each node owns four parameters from kParamBase; the one at offset 3 is its on switch, so this
  // turns node 2 (index 1) off.
  p.delegate.GetParam(kParamBase + 4 * 1 + 3)->Set(0.0);  // node 2 off
  // Offset 0 is a node's frequency; 1000 shows as the label "1k" on chip 4, which is selected
  // because the fixture starts with selected at 3.
  p.delegate.GetParam(kParamBase + 4 * 3)->Set(1000.0);   // node 4, selected, at 1 kHz
  const std::vector<DrawCall> calls = p.Frame(chips);

  // i walks the log in order, so this checks both the calls and their order: fill (on chips only),
  // outline, ring (selected chip only), label.
  std::size_t i = 0;
  std::vector<std::string> labels;
  for (int k = 0; k < 6; ++k) {
    const bool on = k != 1;
    // Chips are 44 px wide at a 50 px pitch; chip 4 spans 178 to 222, and its ring at 177 to 223
    // is 1 px larger on each side, with radius 13 for 12.
    const IRECT chip{28.0f + 50.0f * k, 536.0f, 28.0f + 50.0f * k + 44.0f, 560.0f};
    if (on) {
      ASSERT_LT(i, calls.size());
      const DrawCall& fill = calls[i++];
      EXPECT_EQ(fill.op, EDrawOp::FillRoundRect) << k;
      EXPECT_EQ(fill.color, IColor(46, 255, 157, 46)) << k;
      EXPECT_EQ(fill.rect, chip) << k;
      EXPECT_EQ(fill.args, std::vector<float>{12.0f}) << k;
    }
    ASSERT_LT(i, calls.size());
    const DrawCall& outline = calls[i++];
    EXPECT_EQ(outline.op, EDrawOp::DrawRoundRect) << k;
    EXPECT_EQ(outline.color, on ? kAccent : kFaint) << k;
    EXPECT_EQ(outline.rect, chip) << k;
    EXPECT_EQ(outline.args, std::vector<float>{12.0f}) << k;
    EXPECT_EQ(outline.thickness, 1.0f) << k;
    if (k == 3) {
      const DrawCall& ring = calls[i++];
      EXPECT_EQ(ring.op, EDrawOp::DrawRoundRect);
      EXPECT_EQ(ring.color, kWhite);
      EXPECT_EQ(ring.rect, (IRECT{177.0f, 535.0f, 223.0f, 561.0f}));
      EXPECT_EQ(ring.args, std::vector<float>{13.0f});
      EXPECT_EQ(ring.thickness, 1.0f);
    }
    ASSERT_LT(i, calls.size());
    const DrawCall& label = calls[i++];
    EXPECT_EQ(label.op, EDrawOp::DrawText) << k;
    EXPECT_EQ(label.rect, chip) << k;
    EXPECT_EQ(label.style, kSmallWhite.WithFGColor(on ? kWhite : kDim)) << k;
    labels.push_back(label.text);
  }
  // Nothing beyond the six chips' calls is drawn.
  EXPECT_EQ(i, calls.size());
  // No call of any chip carries a blend.
  for (const DrawCall& c : calls) EXPECT_FALSE(c.hasBlend);
  EXPECT_EQ(labels, (std::vector<std::string>{"100", "300", "800", "1k", "5k", "10k"}));
}

// The first press on an unselected chip only selects it and sends nothing; the next press on the
// now selected chip switches its node in one begin, value, end gesture, whatever the button or a
// double-click.
TEST(NodeChips, AnyButtonSelectsThenSwitchesEachSwitchOneGesture) {
  struct Case {
    const char* name;
    IMouseMod mod;
    bool doubleClick;  // the second press comes as a double-click
  };
  const Case kCases[] = {{"left", kLeft, false}, {"right", kRight, false}, {"left, double-click", kLeft, true},
                         {"right, double-click", kRight, true}};
  for (const Case& c : kCases) {
    NodePanel p;
    AttachChips(p);
    p.selected = 1;
    // x = 28 + 250 + 22 = 300, the middle of chip 6 (index 5).
    const float x = 28.0f + 50.0f * 5 + 22.0f, y = 548.0f;  // chip 6
    p.Click(x, y, c.mod);
    EXPECT_EQ(p.selected, 5) << c.name;
    EXPECT_TRUE(p.delegate.log.empty()) << c.name;
    if (c.doubleClick) {
      p.g.OnMouseDblClick(x, y, c.mod);
      p.g.OnMouseUp(x, y, c.mod);
    } else {
      p.Click(x, y, c.mod);
    }
    // Node 6's on switch; it starts on, so the second press sends 0.
    const int on = kParamBase + 4 * 5 + 3;
    EXPECT_EQ(p.delegate.log, (std::vector<std::string>{"begin " + std::to_string(on), "value " + std::to_string(on) + " 0.0000",
                                                          "end " + std::to_string(on)}))
        << c.name;
    EXPECT_TRUE(ValuesInsideGestures(p.delegate.log)) << c.name;
  }
}

// Frame(chips, false) draws only what asks to be drawn, so an empty list means the chips were not
// redrawn.
TEST(NodeChips, RedrawnAtTheNextFrameWhenWhatTheyShowChangedAndOnlyThen) {
  NodePanel p;
  NodeChipsControl* chips = AttachChips(p);
  struct Case {
    const char* name;
    std::function<void()> change;
    std::string label3;  // chip 3's label after it
  };
  // The cases run in order on one panel and their changes add up: once the host moves node 3 to
  // 1200, its label stays "1.2k" in the later cases.
  const Case kCases[] = {
      {"nothing", [] {}, ""},
      {"a host moves node 3", [&] { p.delegate.GetParam(kParamBase + 8)->Set(1200.0); }, "1.2k"},
      {"node 3 switched off", [&] { p.delegate.GetParam(kParamBase + 8 + 3)->Set(0.0); }, "1.2k"},
      {"another control selects node 1", [&] { p.selected = 0; }, "1.2k"},
  };
  // A first full frame sets the baseline the steady frames compare against.
  p.Frame(chips);
  for (const Case& c : kCases) {
    c.change();
    const std::vector<DrawCall> calls = p.Frame(chips, false);
    std::vector<std::string> labels;
    for (const DrawCall& d : calls)
      if (d.op == EDrawOp::DrawText) labels.push_back(d.text);
    if (c.label3.empty()) {
      EXPECT_TRUE(calls.empty()) << c.name;
    } else {
      ASSERT_EQ(labels.size(), 6u) << c.name;
      EXPECT_EQ(labels[2], c.label3) << c.name;
    }
    // One redraw per change: the steady frame after it draws nothing, so the chips do not stay
    // dirty.
    EXPECT_TRUE(p.Frame(chips, false).empty()) << c.name << ", the frame after";
  }
}

}  // namespace
}  // namespace smoother_panel::test
