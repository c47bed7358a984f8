// Node editing on the Smoother display of the real plug-in's open editor: presses, drags, clicks,
// double-clicks and the wheel go through the graphics layer, and the host's component handler
// records what reaches it. Every case ends with the gesture checker.

#include <cmath>
#include <limits>

#include "tests/plugin/layout/smoother_display_editor.h"

namespace ulvaren_local {
namespace {

using namespace ulvaren::plugin;
using smoother_panel::kDragPopupDepth;
using smoother_panel::kDragPopupQ;

const std::vector<std::string> kNoEdits;
const std::vector<std::string> kEmptyGesture = {"begin", "end"};
const std::vector<std::string> kOneValue = {"begin", "perform", "end"};

// The plug-in's parameter ranges, normalised: Freq 20 .. 20000 Hz and Q 0.3 .. 8 exponential,
// Threshold 0 .. 12 dB, Depth 0 .. 100 %.
double FreqNorm(double hz) { return std::log(hz / 20.0) / std::log(1000.0); }
double QNorm(double q) { return std::log(q / 0.3) / std::log(8.0 / 0.3); }
double ThresholdNorm(double db) { return db / 12.0; }
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class SmootherDisplayMouse : public SmootherDisplayEditor {
 protected:
  // Each case of a table on an instance of its own.
  void Fresh() {
    Destroy();
    Make();
    OpenEditor();
  }
  void ExpectWellFormed(const char* name) { EXPECT_TRUE(GesturesAreWellFormed(handler.Calls())) << name; }
};

TEST_F(SmootherDisplayMouse, HitsTheNearestNodeCloserThan18PxTheSelectedOneWinningTies) {
  constexpr double kAlone = -1.0;
  struct Case {
    const char* name;
    double secondDb;  // node 2 at 20 Hz and this level (node 1 at 20 Hz, 6 dB); kAlone: node 2 elsewhere
    int selected;
    float dx, dy;  // the press, from node 1's centre
    int hit;       // -1: none
  };
  const Case kCases[] = {
      {"two at one point: the lower index", 6.0, 5, 0.0f, 0.0f, 0},
      {"two at one point: the selected one", 6.0, 1, 0.0f, 0.0f, 1},
      {"0.4 px away (0.16 px^2), selected: a near-tie", 6.05, 1, 0.0f, 0.0f, 1},
      {"1.6 px away (2.5 px^2), selected: the nearer", 6.2, 1, 0.0f, 0.0f, 0},
      {"exactly 18 px", kAlone, 5, 18.0f, 0.0f, -1},
      {"exactly 18 px, selected", kAlone, 0, 18.0f, 0.0f, -1},
      {"17.9 px", kAlone, 5, 17.9f, 0.0f, 0},
      {"17.9 px, selected", kAlone, 0, 17.9f, 0.0f, 0},
      {"17.9 px below", kAlone, 5, 0.0f, 17.9f, 0},
      {"x not a number", kAlone, 5, kNaN, 0.0f, -1},
      {"y not a number", kAlone, 0, 0.0f, kNaN, -1},
  };
  for (const Case& c : kCases) {
    Fresh();
    PlaceNode(0, 20.0, 6.0);
    if (c.secondDb != kAlone) PlaceNode(1, 20.0, c.secondDb);
    display->SelectNode(c.selected);
    const float x = NodeX(0) + c.dx, y = NodeY(0) + c.dy;
    ASSERT_EQ(NodeX(0), kPlotL);
    Click(x, y);
    EXPECT_EQ(display->HitTestNode(x, y), c.hit) << c.name;
    EXPECT_EQ(display->GetSelectedNode(), c.hit >= 0 ? c.hit : c.selected) << c.name;
    for (int n = 0; n < 6; ++n)
      EXPECT_EQ(EditsOf(NodeFreqParam(n)), n == c.hit ? kEmptyGesture : kNoEdits) << c.name << ", node " << n + 1;
    ExpectWellFormed(c.name);
  }
  // A double-click and a wheel step away from every node, or at no point at all, do nothing.
  Fresh();
  for (float x : {kNaN, 600.0f}) {
    ui->OnMouseDblClick(x, 300.0f, IMouseMod(true));
    ui->OnMouseWheel(x, 300.0f, IMouseMod(), 1.0f);
  }
  EXPECT_EQ(EditCount(), 0);
  EXPECT_EQ(display->GetSelectedNode(), 3);
}

TEST_F(SmootherDisplayMouse, PositionDragLeavesA3PxDeadZoneAndKeepsTheGrabOffset) {
  struct Case {
    const char* name;
    float moveX, moveY;
    bool sends;
    double freq, threshold;  // normalised
  };
  const double at1k = FreqNorm(1000.0);
  const Case kCases[] = {
      {"2 px: nothing", 2.0f, 2.0f, false, 0, 0},
      {"3 px in x: follows", 3.0f, 0.0f, true, at1k + 3.0 / 824.0, ThresholdNorm(6.0)},
      {"3 px down: 5.6 dB, in 0.5 dB steps", 0.0f, 3.0f, true, at1k, ThresholdNorm(5.5)},
      {"3 px up: 6.4 dB", 0.0f, -3.0f, true, at1k, ThresholdNorm(6.5)},
  };
  for (const Case& c : kCases) {
    Fresh();
    PlaceNode(3, 1000.0, 6.0);
    // Taken 5 px right of and 4 px below the centre.
    const float x = NodeX(3) + 5.0f, y = NodeY(3) + 4.0f;
    Press(x, y);
    Drag(x + c.moveX, y + c.moveY);
    Release(x + c.moveX, y + c.moveY);
    const int freq = NodeFreqParam(3), threshold = NodeThresholdParam(3);
    if (!c.sends) {
      EXPECT_EQ(EditsOf(freq), kEmptyGesture) << c.name;
      EXPECT_EQ(EditsOf(threshold), kEmptyGesture) << c.name;
    } else {
      EXPECT_EQ(EditsOf(freq), kOneValue) << c.name;
      EXPECT_EQ(EditsOf(threshold), kOneValue) << c.name;
      EXPECT_NEAR(LastSent(freq), c.freq, 1e-6) << c.name;
      EXPECT_NEAR(LastSent(threshold), c.threshold, 1e-12) << c.name;
    }
    // Freq's gesture begins before Threshold's and ends before it.
    const std::vector<HandlerCall> calls = handler.Calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front().id, static_cast<ParamID>(freq));
    EXPECT_EQ(calls[calls.size() - 2].id, static_cast<ParamID>(freq));
    EXPECT_EQ(calls.back().id, static_cast<ParamID>(threshold));
    ExpectWellFormed(c.name);
  }
}

TEST_F(SmootherDisplayMouse, PositionDragMapsToTheNodesRangesInHalfDecibelSteps) {
  struct Case {
    const char* name;
    float x, y;       // where the node's centre is dragged to (-1: where it was)
    double freq, threshold;  // normalised; -1: not checked
  };
  const Case kCases[] = {
      {"7.3 dB sends 7.5", -1.0f, 262.8f - 118.8f * 7.3f / 15.0f, -1, ThresholdNorm(7.5)},
      {"7.2 dB sends 7.0", -1.0f, 262.8f - 118.8f * 7.2f / 15.0f, -1, ThresholdNorm(7.0)},
      {"-5 dB sends 0", -1.0f, 262.8f + 97.2f * 5.0f / 30.0f, -1, 0.0},
      {"above the range sends 12", -1.0f, kPlotT - 30.0f, -1, 1.0},
      {"beyond the right edge sends 20 kHz", 1000.0f, -1.0f, 1.0, -1},
      {"beyond the left edge sends 20 Hz", 0.0f, -1.0f, 0.0, -1},
      {"the middle of the axis is 632 Hz", 440.0f, -1.0f, 0.5, -1},
  };
  for (const Case& c : kCases) {
    Fresh();
    PlaceNode(3, 1000.0, 6.0);
    const float x0 = NodeX(3), y0 = NodeY(3);
    Press(x0, y0);
    const float x = c.x >= 0 ? c.x : x0, y = c.y >= 0 ? c.y : y0;
    Drag(x, y);
    Release(x, y);
    if (c.freq >= 0) {
      EXPECT_NEAR(LastSent(NodeFreqParam(3)), c.freq, 1e-6) << c.name;
    }
    if (c.threshold >= 0) {
      EXPECT_NEAR(LastSent(NodeThresholdParam(3)), c.threshold, 1e-12) << c.name;
    }
    ExpectWellFormed(c.name);
  }
}

TEST_F(SmootherDisplayMouse, AltDragsQAndCtrlDragsDepth200PxForTheWholeRange) {
  struct Case {
    const char* name;
    IMouseMod mod;
    float up;  // px
    int param;
    double start, end;  // normalised
  };
  const IMouseMod alt(true, false, false, false, true), ctrl(true, false, false, true, false);
  const Case kCases[] = {
      {"Alt 100 px up", alt, 100.0f, NodeQParam(3), 0.5, 1.0},
      {"Alt 100 px down", alt, -100.0f, NodeQParam(3), 0.5, 0.0},
      {"Alt 50 px up", alt, 50.0f, NodeQParam(3), 0.5, 0.75},
      {"Alt 300 px up stops at the end", alt, 300.0f, NodeQParam(3), 0.5, 1.0},
      {"Ctrl 50 px down", ctrl, -50.0f, NodeDepthParam(3), 1.0, 0.75},
      {"Ctrl+Alt is Alt", IMouseMod(true, false, false, true, true), 20.0f, NodeQParam(3), 0.5, 0.6},
  };
  for (const Case& c : kCases) {
    Fresh();
    PlaceNode(3, 1000.0, 6.0);
    plug->setParamNormalized(static_cast<ParamID>(c.param), c.start);
    const float x = NodeX(3), y = NodeY(3);
    Press(x, y, c.mod);
    Drag(x + 40.0f, y - c.up, c.mod);  // sideways movement changes nothing
    Release(x + 40.0f, y - c.up, c.mod);
    EXPECT_EQ(EditsOf(c.param), kOneValue) << c.name;
    EXPECT_NEAR(LastSent(c.param), c.end, 1e-9) << c.name;
    EXPECT_EQ(EditsOf(NodeFreqParam(3)), kNoEdits) << c.name;
    ExpectWellFormed(c.name);
  }
}

TEST_F(SmootherDisplayMouse, WheelStepsQOnceAnEventWithinItsRange) {
  struct Case {
    double q;
    float d;
    double expected;  // -1: nothing happens
  };
  const Case kCases[] = {{1.0, 1.0f, 1.1},       {1.0, -1.0f, 1.0 / 1.1}, {8.0, 1.0f, 8.0},
                         {0.3, -1.0f, 0.3},      {7.9, 1.0f, 8.0},        {1.0, 120.0f, 1.1},
                         {1.0, 0.0f, 1.0 / 1.1}, {1.0, kNaN, -1.0}};
  for (const Case& c : kCases) {
    Fresh();
    PlaceNode(0, 100.0, 3.0);
    SetPlain(NodeQParam(0), c.q);
    ui->OnMouseWheel(NodeX(0) + 2.0f, NodeY(0) - 2.0f, IMouseMod(), c.d);
    if (c.expected < 0) {
      EXPECT_EQ(EditCount(), 0) << c.d;
      EXPECT_EQ(display->GetSelectedNode(), 3);
      continue;
    }
    EXPECT_EQ(EditsOf(NodeQParam(0)), kOneValue) << c.q << " " << c.d;
    EXPECT_NEAR(LastSent(NodeQParam(0)), QNorm(c.expected), 1e-12) << c.q << " " << c.d;
    EXPECT_NEAR(Plain(NodeQParam(0)), c.expected, 1e-9) << c.q << " " << c.d;
    EXPECT_EQ(display->GetSelectedNode(), 0);
    ExpectWellFormed("wheel");
  }
}

TEST_F(SmootherDisplayMouse, DoubleClickResetsFrequencyThresholdAndQAlone) {
  PlaceNode(2, 2000.0, 6.0);
  SetPlain(NodeQParam(2), 3.0);
  SetPlain(NodeOnParam(2), 0.0);
  SetPlain(NodeDepthParam(2), 50.0);
  const float x = NodeX(2), y = NodeY(2);
  Click(x, y);
  ui->OnMouseDblClick(x, y, IMouseMod(true));
  Release(x, y);
  EXPECT_NEAR(Plain(NodeFreqParam(2)), 800.0, 1e-9);
  EXPECT_EQ(Plain(NodeThresholdParam(2)), 12.0);
  EXPECT_NEAR(Plain(NodeQParam(2)), 1.0, 1e-12);
  EXPECT_EQ(Plain(NodeOnParam(2)), 0.0);
  EXPECT_EQ(Plain(NodeDepthParam(2)), 50.0);
  // The first click's empty gesture, then one value each in its own gesture.
  EXPECT_EQ(EditsOf(NodeFreqParam(2)), (std::vector<std::string>{"begin", "end", "begin", "perform", "end"}));
  EXPECT_EQ(EditsOf(NodeQParam(2)), kOneValue);
  EXPECT_EQ(EditsOf(NodeOnParam(2)), kNoEdits);
  EXPECT_EQ(EditsOf(NodeDepthParam(2)), kNoEdits);
  EXPECT_EQ(display->GetSelectedNode(), 2);
  ExpectWellFormed("double-click");
}

TEST_F(SmootherDisplayMouse, ShiftClickSwitchesANodeInOneGestureAndStartsNoDrag) {
  for (double on : {0.0, 1.0}) {
    Fresh();
    SetPlain(NodeOnParam(1), on);
    const float x = NodeX(1), y = NodeY(1);
    const IMouseMod shift(true, false, true);
    Press(x, y, shift);
    Drag(x + 50.0f, y + 50.0f, shift);
    Release(x + 50.0f, y + 50.0f, shift);
    EXPECT_EQ(EditsOf(NodeOnParam(1)), kOneValue) << on;
    EXPECT_EQ(LastSent(NodeOnParam(1)), on >= 0.5 ? 0.0 : 1.0);
    EXPECT_EQ(EditsOf(NodeFreqParam(1)), kNoEdits) << on;
    EXPECT_EQ(display->GetSelectedNode(), 1);
    ExpectWellFormed("shift-click");
  }
}

TEST_F(SmootherDisplayMouse, PopupOpensBesideItsNodeAndKeepsItsPresses) {
  // Node 4 at x 800 of a plot ending at 852: the popup goes to its left, at 608; at 12 dB it
  // would reach above the plot, so it stays 4 px inside.
  SetPlain(NodeFreqParam(3), 20.0 * std::pow(1000.0, (800.0 - kPlotL) / (kPlotR - kPlotL)));
  const float x = NodeX(3), y = NodeY(3);
  ASSERT_NEAR(x, 800.0f, 1e-3f);
  Click(x, y, IMouseMod(false, true));
  EXPECT_EQ(EditCount(), 0);  // opening begins no gesture
  ASSERT_EQ(display->GetPopupNode(), 3);
  const IRECT popup = display->GetNodePopupRect();
  EXPECT_NEAR(popup.L, 608.0f, 1e-3f);
  EXPECT_NEAR(popup.T, kPlotT + 4.0f, 1e-3f);
  EXPECT_NEAR(popup.W(), 176.0f, 1e-3f);
  EXPECT_NEAR(popup.H(), 72.0f, 1e-3f);

  // 4 px left of the Q track: Q at its minimum, and the drag goes on along the slider.
  const IRECT track = display->GetPopupSliderRect(kDragPopupQ);
  EXPECT_NEAR(track.L, 666.0f, 1e-3f);
  EXPECT_NEAR(track.R, 732.0f, 1e-3f);
  Press(track.L - 4.0f, track.MH());
  EXPECT_EQ(LastSent(NodeQParam(3)), 0.0);
  Drag(track.L + 33.0f, track.MH() + 20.0f);
  EXPECT_NEAR(LastSent(NodeQParam(3)), 0.5, 1e-6);
  Drag(900.0f, track.MH());
  EXPECT_EQ(LastSent(NodeQParam(3)), 1.0);
  Release(900.0f, track.MH());
  EXPECT_EQ(EditsOf(NodeQParam(3)), (std::vector<std::string>{"begin", "perform", "perform", "perform", "end"}));

  // The DEPTH slider takes presses 5 px around its track.
  handler.Clear();
  const IRECT depth = display->GetPopupSliderRect(kDragPopupDepth);
  Click(depth.L + 0.25f * depth.W(), depth.B + 4.5f);
  EXPECT_EQ(EditsOf(NodeDepthParam(3)), kOneValue);
  EXPECT_NEAR(Plain(NodeDepthParam(3)), 25.0, 1e-9);

  // Node 5 (5 kHz, 12 dB) lies under the popup, 16 px above the Q track: a double-click on the
  // track is the slider's twice and leaves node 5 alone.
  handler.Clear();
  SetPlain(NodeQParam(4), 2.0);
  const float overNode5 = NodeX(4);
  ASSERT_LT(std::abs(NodeY(4) - track.MH()), 18.0f);
  Click(overNode5, track.MH());
  ui->OnMouseDblClick(overNode5, track.MH(), IMouseMod(true));
  Release(overNode5, track.MH());
  EXPECT_EQ(EditsOf(NodeQParam(3)), (std::vector<std::string>{"begin", "perform", "end", "begin", "perform", "end"}));
  EXPECT_NEAR(LastSent(NodeQParam(3)), (overNode5 - track.L) / track.W(), 1e-6);
  EXPECT_EQ(EditsOf(NodeFreqParam(4)), kNoEdits);
  EXPECT_NEAR(Plain(NodeQParam(4)), 2.0, 1e-9);
  EXPECT_EQ(display->GetSelectedNode(), 3);

  // Presses inside never close it, whatever the buttons, and do nothing off the sliders.
  handler.Clear();
  for (IMouseMod mod : {IMouseMod(true), IMouseMod(false, true), IMouseMod(true, false, true)}) {
    Click(popup.L + 20.0f, popup.T + 12.0f, mod);
    EXPECT_EQ(display->GetPopupNode(), 3);
  }
  EXPECT_EQ(EditCount(), 0);
  // The wheel over the popup steps its node's Q.
  ui->OnMouseWheel(popup.L + 20.0f, popup.T + 12.0f, IMouseMod(), 1.0f);
  EXPECT_EQ(EditsOf(NodeQParam(3)), kOneValue);

  // A press outside closes it and then acts: here it takes node 1 for a drag.
  handler.Clear();
  const float x1 = NodeX(0), y1 = NodeY(0);
  Press(x1, y1);
  EXPECT_EQ(display->GetPopupNode(), -1);
  EXPECT_EQ(display->GetSelectedNode(), 0);
  Drag(x1, y1 + 40.0f);
  Release(x1, y1 + 40.0f);
  EXPECT_EQ(EditsOf(NodeThresholdParam(0)), kOneValue);
  // A right press on another node moves the popup there; a press on nothing only closes it.
  Click(NodeX(1), NodeY(1), IMouseMod(false, true));
  EXPECT_EQ(display->GetPopupNode(), 1);
  Click(600.0f, 340.0f);
  EXPECT_EQ(display->GetPopupNode(), -1);
  ExpectWellFormed("popup");
}

TEST_F(SmootherDisplayMouse, OpenDragsEndTheirGesturesWhenAnotherPressComesOrTheEditorGoes) {
  const float x = NodeX(3), y = NodeY(3);
  Press(x, y);
  Drag(x + 10.0f, y + 10.0f);
  // Another button pressed during the drag (no release in between).
  Press(NodeX(0), NodeY(0), IMouseMod(true, false, false, false, true));
  EXPECT_TRUE(GesturesAreWellFormed(handler.Calls()) == false);  // node 1's Q is open
  Release(NodeX(0), NodeY(0));
  EXPECT_TRUE(GesturesAreWellFormed(handler.Calls()));
  EXPECT_EQ(EditsOf(NodeFreqParam(3)), kOneValue);
  EXPECT_EQ(EditsOf(NodeQParam(0)), kEmptyGesture);

  // The editor rebuilt or closed in the middle of a drag.
  handler.Clear();
  Press(x, y);
  Drag(x + 10.0f, y);
  ui->RemoveAllControls();
  EXPECT_TRUE(GesturesAreWellFormed(handler.Calls()));
  EXPECT_EQ(EditsOf(NodeThresholdParam(3)), kOneValue);
  OpenEditor();
  Press(NodeX(3), NodeY(3), IMouseMod(true, false, false, true));
  plug->CloseWindow();
  EXPECT_TRUE(GesturesAreWellFormed(handler.Calls()));
  EXPECT_EQ(EditsOf(NodeDepthParam(3)), kEmptyGesture);
}

}  // namespace
}  // namespace ulvaren_local
