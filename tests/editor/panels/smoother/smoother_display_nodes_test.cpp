// The Smoother display's node handles and node popup from the drawing log: where a handle sits,
// how an on, an off and the selected node look, the drawing order, and the popup's content.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/editor/panels/smoother/smoother_display_fixture.h"

namespace smoother_panel::test {
namespace {

using iplug::igraphics::EAlign;
using iplug::igraphics::IMouseMod;

// The back is the plot's background colour, so an off node's disc is filled with it and shows only
// its ring. Numbers are dark on an accent disc and a 153-alpha white on an off one.
const IColor kBack{255, 15, 15, 15};
const IColor kOffRing{128, 250, 250, 250};
const IColor kWhite{255, 250, 250, 250};
const IColor kNumberOn{255, 10, 10, 10};
const IColor kNumberOff{153, 250, 250, 250};

// Node 3 is the fixture's selection, shown as "4". Nodes 1, 2 and 4 keep their default 300, 800
// and 5000 Hz at the default 12 dB, which gives y 167.76. Node 3 at 6 dB gives 262.8 - 118.8 x 6 /
// 15 = 215.28.
TEST(SmootherDisplayNodes, HandlesAtTheirNodesOnOffAndSelectedDrawnInIndexOrder) {
  DisplayFixture f;
  f.SetNode(0, 20.0, 12.0);             // the left edge
  f.SetNode(5, 20000.0, 0.0);           // the right edge, at 0 dB
  f.SetNode(3, 1000.0, 6.0, false);     // off, and selected (node 4)
  const std::vector<DrawCall> calls = f.Frame();

  struct Handle {
    float x, y;
    bool on;
  };
  // x = 28 + 824 x log(f / 20) / log(1000). For 1 kHz, f / 20 = 50, so x is about 493.4.
  const double x1k = 28.0 + 824.0 * std::log(50.0) / std::log(1000.0);
  const Handle kHandles[] = {{28.0f, 167.76f, true},
                             {float(28.0 + 824.0 * std::log(15.0) / std::log(1000.0)), 167.76f, true},
                             {float(28.0 + 824.0 * std::log(40.0) / std::log(1000.0)), 167.76f, true},
                             {float(x1k), 215.28f, false},
                             {float(28.0 + 824.0 * std::log(250.0) / std::log(1000.0)), 167.76f, true},
                             {852.0f, kZeroDbY, true}};
  // Each node: its disc (and an off node's ring), the selected ring, then its number.
  std::vector<DrawCall> shapes;
  // Node numbers are picked out by the 8-point tiny size, which keeps the 9-point grid labels out
  // of the list.
  for (const DrawCall& c : calls)
    if (c.op == EDrawOp::FillCircle || c.op == EDrawOp::DrawCircle || (c.op == EDrawOp::DrawText && c.style.mSize == kTiny.mSize))
      shapes.push_back(c);
  // There are six discs and six numbers, plus the one off node's ring and the one selected ring.
  ASSERT_EQ(shapes.size(), 6u * 2u + 2u);
  std::size_t k = 0;
  for (int n = 0; n < 6; ++n) {
    const Handle& h = kHandles[n];
    const DrawCall& disc = shapes[k++];
    EXPECT_EQ(disc.op, EDrawOp::FillCircle) << n;
    EXPECT_EQ(disc.color, h.on ? kAccent : kBack) << n;
    EXPECT_NEAR(disc.args[0], h.x, 2e-4f) << n;
    EXPECT_NEAR(disc.args[1], h.y, 1e-4f) << n;
    EXPECT_EQ(disc.args[2], 6.0f);
    if (!h.on) {
      const DrawCall& ring = shapes[k++];
      EXPECT_EQ(ring.op, EDrawOp::DrawCircle);
      EXPECT_EQ(ring.color, kOffRing);
      EXPECT_EQ(ring.args[2], 6.0f);
      EXPECT_FLOAT_EQ(ring.thickness, 1.5f);
    }
    if (n == 3) {
      const DrawCall& selected = shapes[k++];
      EXPECT_EQ(selected.op, EDrawOp::DrawCircle);
      EXPECT_EQ(selected.color, kWhite);
      EXPECT_EQ(selected.args[2], 10.0f);
      EXPECT_FLOAT_EQ(selected.thickness, 1.2f);
    }
    const DrawCall& number = shapes[k++];
    EXPECT_EQ(number.text, std::to_string(n + 1));
    EXPECT_EQ(number.color, h.on ? kNumberOn : kNumberOff) << n;
    EXPECT_EQ(number.style, kTiny.WithFGColor(h.on ? kNumberOn : kNumberOff));
    // The number's box shares the disc's bounding square, 6 px from the centre on each side.
    EXPECT_NEAR(number.rect.L, h.x - 6.0f, 2e-4f);
    EXPECT_NEAR(number.rect.B, h.y + 6.0f, 1e-4f);
  }
  // Node 6 lies on top of everything else of the plot but the popup.
  EXPECT_EQ(calls.back().text, "6");
}

// All six nodes sit together at every corner of frequency, threshold and Q, which makes eight
// frames. Every path point, curve or fill, must stay inside kPlot.
TEST(SmootherDisplayNodes, NodeParametersAtTheEndsOfTheirRangesStayOnThePlot) {
  for (double hz : {20.0, 20000.0}) {
    for (double db : {0.0, 12.0}) {
      for (double q : {0.3, 8.0}) {
        DisplayFixture f;
        for (int n = 0; n < 6; ++n) {
          f.SetNode(n, hz, db);
          f.delegate.GetParam(kParamBase + 4 * n + 2)->Set(q);
        }
        for (const LoggedPath& p : Paths(f.Frame()))
          for (const LoggedPath::Point& pt : p.points) {
            ASSERT_TRUE(pt.x >= 28.0f && pt.x <= 852.0f) << hz << " " << db << " " << q;
            ASSERT_TRUE(pt.y >= 144.0f && pt.y <= 360.0f) << hz << " " << db << " " << q;
          }
      }
    }
  }
}

TEST(SmootherDisplayPopup, FrameTitleRowsAndSliderFills) {
  DisplayFixture f;
  // This inverts the x mapping: f = 20 x 1000^((300 - 28) / 824) lands the node at x 300. At 0 dB
  // it sits on the zero line.
  f.SetNode(1, 20.0 * std::pow(1000.0, (300.0 - 28.0) / 824.0), 0.0);  // node 2 at x 300, y 262.8
  // With the exponential shape, 0.3 x (8 / 0.3)^0.25 is about 0.3 x 2.2725 = 0.68, which is the
  // row's expected text.
  f.delegate.GetParam(kParamBase + 4 + 2)->SetNormalized(0.25);          // Q
  f.delegate.GetParam(kParamBase + 24 + 1)->Set(37.4);                   // Depth
  // A press and release on the node opens its popup and also moves the selection to it.
  f.g.OnMouseDown(300.0f, kZeroDbY, IMouseMod(false, true));
  f.g.OnMouseUp(300.0f, kZeroDbY, IMouseMod(false, true));
  ASSERT_EQ(f.display->GetPopupNode(), 1);
  EXPECT_EQ(f.selected, 1);

  const std::vector<DrawCall> calls = f.Frame();
  // The popup is drawn last: 316 .. 492 wide, its Q row level with the node.
  const IRECT popup{316.0f, kZeroDbY - 36.0f, 492.0f, kZeroDbY + 36.0f};
  std::vector<DrawCall> tail;
  for (const DrawCall& c : calls)
    if (!tail.empty() || (c.op == EDrawOp::FillRoundRect && c.color == IColor{245, 30, 30, 30})) tail.push_back(c);
  // Back, border and title make three calls, then four per row (label, track, fill, value) for two
  // rows, which makes 11. That is why the rows start at 3 and 7.
  ASSERT_EQ(tail.size(), 11u);
  // The rectangles derive from the float kZeroDbY, so they are compared with a tolerance rather
  // than exactly.
  const auto near = [](const IRECT& a, const IRECT& b) {
    return std::abs(a.L - b.L) < 1e-3f && std::abs(a.T - b.T) < 1e-3f && std::abs(a.R - b.R) < 1e-3f &&
           std::abs(a.B - b.B) < 1e-3f;
  };
  EXPECT_TRUE(near(tail[0].rect, popup));
  EXPECT_EQ(tail[0].args[0], 6.0f);
  EXPECT_EQ(tail[1].op, EDrawOp::DrawRoundRect);
  EXPECT_EQ(tail[1].color, (IColor{56, 250, 250, 250}));
  EXPECT_FLOAT_EQ(tail[1].thickness, 1.0f);

  const IText title = kFine.WithSize(10.5f).WithFGColor({107, 250, 250, 250});
  const IText label = kFine.WithSize(10.5f).WithFGColor(kWhite);
  EXPECT_EQ(tail[2].text, "NODE 2");
  EXPECT_EQ(tail[2].style, title);
  EXPECT_TRUE(near(tail[2].rect, {326, popup.T + 7, 482, popup.T + 20}));

  struct Row {
    std::size_t first;  // index of the row's label in the popup's calls
    float y;
    const char* label;
    double filled;  // normalised value
    const char* value;
  };
  const Row kRows[] = {{3, popup.T + 36, "Q", 0.25, "0.68"}, {7, popup.T + 58, "DEPTH", 0.374, "37 %"}};
  for (const Row& r : kRows) {
    EXPECT_EQ(tail[r.first].text, r.label);
    EXPECT_EQ(tail[r.first].style, label);
    EXPECT_TRUE(near(tail[r.first].rect, {326, r.y - 7, 372, r.y + 7})) << r.label;
    // The track is 66 px wide. The fill ends at 374 + 66 x normalised value: 390.5 for Q at 0.25
    // and about 398.7 for Depth at 0.374.
    const IRECT track{374, r.y - 2, 440, r.y + 2};
    EXPECT_EQ(tail[r.first + 1].color, (IColor{36, 250, 250, 250}));
    EXPECT_TRUE(near(tail[r.first + 1].rect, track)) << r.label;
    EXPECT_EQ(tail[r.first + 1].args[0], 2.0f);
    EXPECT_EQ(tail[r.first + 2].color, kAccent);
    EXPECT_TRUE(near(tail[r.first + 2].rect, {374, r.y - 2, float(374 + r.filled * 66), r.y + 2})) << r.label;
    EXPECT_EQ(tail[r.first + 3].text, r.value);
    EXPECT_EQ(tail[r.first + 3].style, label.WithAlign(EAlign::Far));
    EXPECT_TRUE(near(tail[r.first + 3].rect, {444, r.y - 7, 482, r.y + 7})) << r.label;
  }
}

}  // namespace
}  // namespace smoother_panel::test
