// The CUT readout against a clock of the test's at 60 frames a second: the value jumps up, holds
// for 1.5 s and then loses a tenth of the gap a frame; a long pause counts as a quarter second;
// values that are not numbers count as no cut. Its texts and boxes from the drawing log.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "src/editor/panels/smoother/cut_readout_control.h"
#include "src/editor/panels/smoother/latch_button_control.h"
#include "tests/editor/panels/smoother/node_controls_fixture.h"

namespace smoother_panel::test {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
const std::string kMinus = "\xE2\x88\x92";  // U+2212

struct CutFixture {
  CutFixture() {
    cut = p.Attach(new CutReadoutControl(kCutBounds, kSmallDim, kCutValue, [this] { return value; },
                                         [this] { return std::llround(now * 1e9); }));  // nanoseconds
  }
  // One frame after the clock moved by seconds; the value text drawn.
  std::string Frame(double seconds = kFrameSeconds) {
    now += seconds;
    const std::vector<DrawCall> calls = p.Frame(cut);
    if (calls.size() != 2) return "not the label and the value";
    return calls[1].text;
  }

  NodePanel p;
  CutReadoutControl* cut = nullptr;
  float value = 0.0f;
  double now = 1000.0;
};

TEST(CutReadout, JumpsUpHoldsForOneAndAHalfSecondsThenLosesATenthAFrame) {
  CutFixture f;
  f.value = 6.0f;
  EXPECT_EQ(f.Frame(), kMinus + "6.0 dB");
  f.value = 0.0f;
  std::vector<std::string> texts{""};  // texts[m]: frame m after the peak
  std::vector<float> shown{6.0f};
  for (int m = 1; m <= 150; ++m) {
    texts.push_back(f.Frame());
    shown.push_back(f.cut->GetShownDb());
  }
  // Held while less than 1.5 s passed since the peak (89 frames); the 90th frame reaches 1.5 s
  // to the rounding of the summed frame times, so the fall starts there or at the 91st.
  for (int m = 1; m < 90; ++m) {
    EXPECT_EQ(texts[m], kMinus + "6.0 dB") << m;
    EXPECT_EQ(shown[m], 6.0f) << m;
  }
  const int firstFall = shown[90] < 6.0f ? 90 : 91;
  EXPECT_LT(shown[91], 6.0f);
  for (int n = 1; firstFall + n - 1 <= 150; ++n) {
    const int m = firstFall + n - 1;
    const double expected = 6.0 * std::pow(0.9, n);
    EXPECT_NEAR(shown[m], expected, 1e-4) << "falling frame " << n;
    // 0.052 dB left after 45 falling frames, 0.047 after 46: "0.0 dB" from then on.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", expected);
    EXPECT_EQ(texts[m], n < 46 ? kMinus + text : "0.0 dB") << "falling frame " << n;
  }
  EXPECT_EQ(texts[firstFall + 44], kMinus + "0.1 dB");
  // A new, higher value jumps up at once.
  f.value = 2.0f;
  EXPECT_EQ(f.Frame(), kMinus + "2.0 dB");
}

TEST(CutReadout, APauseCountsAsAQuarterSecondAndAClockThatRunsBackAsNone) {
  struct Case {
    const char* name;
    double pause;        // seconds, in one frame after the peak
    int framesThenHeld;  // 60 fps frames after the pause that surely still show the peak
  };
  // After the pause the hold has 1.5 s left, less what the pause counted for; two frames more fall.
  const Case kCases[] = {
      {"1 s counts as 0.25 s", 1.0, 74},
      {"an hour counts as 0.25 s", 3600.0, 74},
      {"0.1 s counts as it is", 0.1, 83},
      {"a clock that runs back: nothing", -5.0, 89},
  };
  for (const Case& c : kCases) {
    CutFixture f;
    f.value = 6.0f;
    f.Frame();
    f.value = 3.0f;
    EXPECT_EQ(f.Frame(c.pause), kMinus + "6.0 dB") << c.name;
    for (int m = 0; m < c.framesThenHeld; ++m) f.Frame();
    EXPECT_EQ(f.cut->GetShownDb(), 6.0f) << c.name;
    f.Frame();
    f.Frame();
    EXPECT_LT(f.cut->GetShownDb(), 6.0f) << c.name;
    EXPECT_GT(f.cut->GetShownDb(), 5.0f) << c.name;
  }
}

TEST(CutReadout, ValuesThatAreNoNumbersCountAsNoCut) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  CutFixture f;
  for (float bad : {kNaN, kInf, -kInf}) {
    f.value = bad;
    EXPECT_EQ(f.Frame(), "0.0 dB") << bad;
  }
  f.value = 3.0f;
  EXPECT_EQ(f.Frame(), kMinus + "3.0 dB");
  // Not a number for 2.5 s: the hold runs out and the shown value falls towards no cut ...
  f.value = kNaN;
  for (int m = 0; m < 150; ++m) f.Frame();
  EXPECT_EQ(f.Frame(), "0.0 dB");
  // ... so the next finite value shows again.
  f.value = 2.0f;
  EXPECT_EQ(f.Frame(), kMinus + "2.0 dB");
}

TEST(CutReadout, LabelOverValueAndNoMouse) {
  NodePanel p;
  bool beneath = false;
  p.Attach(new LatchButtonControl(kCutBounds, "", kPill, kAccent, [&] { return beneath; },
                                  [&](bool on) { beneath = on; }));
  auto* cut = p.Attach(new CutReadoutControl(kCutBounds, kSmallDim, kCutValue, nullptr));
  const std::vector<DrawCall> calls = p.Frame(cut);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "CUT");
  EXPECT_EQ(calls[0].style, kSmallDim);
  EXPECT_EQ(calls[0].rect, (IRECT{560.0f, 108.0f, 648.0f, 121.0f}));
  EXPECT_EQ(calls[1].text, "0.0 dB");  // without a value function
  EXPECT_EQ(calls[1].style, kCutValue);
  EXPECT_EQ(calls[1].rect, (IRECT{560.0f, 122.0f, 648.0f, 138.0f}));
  // A press goes through to the control beneath.
  p.Click(600.0f, 120.0f);
  EXPECT_TRUE(beneath);
}

// A readout whose clock ticks a frame's time at every reading, so that a step taken more than once
// a frame shows as a hold that runs out early. It has shown a 6 dB peak in one frame, and the
// value has gone back to no cut.
struct TickingClockFixture {
  TickingClockFixture() {
    cut = p.Attach(new CutReadoutControl(kCutBounds, kSmallDim, kCutValue, [this] { return value; }, [this] {
      now += kFrameSeconds;
      return std::llround(now * 1e9);
    }));
    p.g.DrawFrame();
    value = 0.0f;
  }

  NodePanel p;
  CutReadoutControl* cut = nullptr;
  float value = 6.0f;
  double now = 1000.0;
};

// The hold runs by frames, not by how often the control is drawn: a frame that checks whether its
// picture changed and then draws it still moves the value on once (a clock that ticks a frame's
// time at every reading would show a second move as a hold twice as fast).
TEST(CutReadout, AFrameThatComparesAndDrawsMovesTheHoldOnce) {
  TickingClockFixture f;
  for (int frame = 1; frame <= 60; ++frame) {  // one second: inside the hold
    f.p.g.DrawFrame();
    ASSERT_EQ(f.cut->GetShownDb(), 6.0f) << "frame " << frame;
  }
}

// Whether it is dirty, and whether its picture is unchanged, are only questions: asked far more
// often than the hold has frames, they move nothing, and the next frame still shows the peak.
TEST(CutReadout, AskingWhetherItIsDirtyMovesNothing) {
  TickingClockFixture f;
  constexpr int kAsks = 200;  // more than the 90 frames of the hold
  int dirty = 0;
  for (int ask = 0; ask < kAsks; ++ask) {
    dirty += f.cut->IsDirty() ? 1 : 0;
    f.cut->IsPictureUnchanged();
  }
  EXPECT_EQ(dirty, kAsks);
  EXPECT_EQ(f.cut->GetShownDb(), 6.0f);
  f.p.g.DrawFrame();
  EXPECT_EQ(f.cut->GetShownDb(), 6.0f);
}

}  // namespace
}  // namespace smoother_panel::test
