// The generic controls driven through the graphics layer with the host's begin / value / end
// recorded: clicks, the lock, the mode switch's segments and gaps, the right button and
// double-clicks. No value may reach the host outside its gesture.

#include <gtest/gtest.h>

#include "src/editor/controls/pill_toggle_control.h"
#include "src/editor/controls/ring_knob_control.h"
#include "src/editor/controls/typed_caption_control.h"
#include "src/editor/panels/width/width_mode_switch.h"
#include "tests/editor/controls_test_support.h"

namespace halvorsk::controls::test {
namespace {

using typed_value::TypedCaptionControl;

constexpr IColor kAccent{255, 0, 200, 160};
const IText kStyle(11.f, IColor(255, 250, 250, 250), "Roboto-Regular");

// The log names parameters by these indices, as in "begin 0" for the pill.
enum Param { kPillParam = 0, kModeParam = 1, kKnobParam = 2, kCaptionParam = 3 };

// One of each bound control, side by side.
struct Controls {
  // The four controls sit in separate rectangles, so each test point lands on exactly one of them.
  explicit Controls(HeadlessEditor& e)
      : pill(e.Attach(new PillToggleControl({10, 10, 90, 30}, kPillParam, "OFF", "ON", kStyle, 1.f, kAccent, false))),
        modes(e.Attach(new width_panel::ModeSwitchControl({100, 10, 160, 100}, kModeParam, kStyle, kAccent))),
        knob(e.Attach(new RingKnobControl({200, 10, 260, 70}, kKnobParam, "", DEFAULT_STYLE, false, false, -135.f,
                                          135.f, -135.f, EDirection::Vertical, 4.0, 2.f, IColor(36, 250, 250, 250)))),
        caption(e.Attach(new TypedCaptionControl({200, 80, 260, 96}, kCaptionParam, kStyle, kStyle))) {
    // Default 25 in 0 to 100 is 0.25 normalised, the value the knob's double-click restores below.
    e.delegate.GetParam(kKnobParam)->InitDouble("Depth", 25.0, 0.0, 100.0, 0.1);
  }
  PillToggleControl* pill;
  width_panel::ModeSwitchControl* modes;
  RingKnobControl* knob;
  TypedCaptionControl* caption;
};

TEST(GenericControlsEvents, PillClickTogglesInOneGestureUnlessLocked) {
  HeadlessEditor e;
  Controls c(e);
  Click(e, 50, 20);
  // A value line holds the parameter index and the normalised value to four decimals.
  EXPECT_EQ(e.delegate.log, (Log{"begin 0", "value 0 1.0000", "end 0"}));
  EXPECT_EQ(c.pill->GetValue(), 1.0);

  e.delegate.log.clear();
  bool truePeakOn = true;
  // The lock reads truePeakOn by reference, so setting it false later unlocks the pill without a
  // new function.
  c.pill->SetLockedFunc([&truePeakOn] { return truePeakOn; });
  Click(e, 50, 20);
  EXPECT_EQ(e.delegate.log, (Log{"begin 0", "end 0"}));  // the press's gesture, and no value in it
  EXPECT_EQ(c.pill->GetValue(), 1.0);
  // The host's parameter also stays at 1, not only the control.
  EXPECT_EQ(e.delegate.GetParam(kPillParam)->GetNormalized(), 1.0);

  truePeakOn = false;
  e.delegate.log.clear();
  Click(e, 50, 20);
  // Unlocked again, the click toggles from 1 back to 0.
  EXPECT_EQ(e.delegate.log, (Log{"begin 0", "value 0 0.0000", "end 0"}));
}

TEST(GenericControlsEvents, ModeSwitchSendsThePressedSegmentAndNothingForAGap) {
  // The 90 px switch from y 10: segments 10..36, 42..68, 74..100.
  struct Case {
    const char* name;
    double before;
    float y;
    Log expected;
  };
  // y 39 and 41.9 fall in the gap 36..42; 42 and 10 are the top edges of STEREO and AUTO, which
  // count as inside. STEREO again sends its value even though it is already selected.
  const Case kCases[] = {
      {"STEREO", 0.0, 50.f, {"begin 1", "value 1 0.5000", "end 1"}},
      {"MONO", 0.0, 99.f, {"begin 1", "value 1 1.0000", "end 1"}},
      {"AUTO", 1.0, 10.f, {"begin 1", "value 1 0.0000", "end 1"}},
      {"the gap above STEREO", 0.0, 39.f, {"begin 1", "end 1"}},
      {"the gap's lower edge", 0.0, 41.9f, {"begin 1", "end 1"}},
      {"STEREO again", 0.5, 42.f, {"begin 1", "value 1 0.5000", "end 1"}},
  };
  // A fresh editor per case keeps each log to that case's click.
  for (const Case& k : kCases) {
    HeadlessEditor e;
    Controls c(e);
    c.modes->SetValue(k.before);
    Click(e, 130, k.y);
    EXPECT_EQ(e.delegate.log, k.expected) << k.name;
  }
}

TEST(GenericControlsEvents, RightButtonLeavesEveryBoundControlAlone) {
  struct Case {
    const char* name;
    float x, y;
    bool doubleClick;
  };
  const Case kCases[] = {
      {"pill", 50, 20, false},   {"pill, double", 50, 20, true},   {"mode switch", 130, 50, false},
      {"knob", 230, 40, false},  {"knob, double", 230, 40, true},  {"caption", 230, 88, false},
  };
  for (const Case& k : kCases) {
    HeadlessEditor e;
    Controls c(e);
    // The knob starts at 0.5 so any change the right button made would show.
    c.knob->SetValue(0.5);
    if (k.doubleClick) {
      DoubleClick(e, k.x, k.y, kRight);
    } else {
      e.g.OnMouseDown(k.x, k.y, kRight);
      // A 40 px upward right-button drag would move the vertical knob if the right button were
      // honoured.
      e.g.OnMouseDrag(k.x, k.y - 40, 0, -40, kRight);
      e.g.OnMouseUp(k.x, k.y - 40, kRight);
    }
    EXPECT_TRUE(e.delegate.log.empty()) << k.name;
    EXPECT_EQ(c.pill->GetValue(), 0.0) << k.name;
    EXPECT_EQ(c.modes->GetValue(), 0.0) << k.name;
    EXPECT_EQ(c.knob->GetValue(), 0.5) << k.name;
    // The caption must not open its field on the right button either.
    EXPECT_FALSE(e.g.IsTextEntryOpen()) << k.name;
  }
}

TEST(GenericControlsEvents, DoubleClickIsASecondPressInAGestureOfItsOwn) {
  struct Case {
    const char* name;
    float x, y;
    Log expected;
  };
  // The knob's first press sends an empty gesture; the second, the double-click, resets it from
  // 0.8 to its default 0.25.
  const Case kCases[] = {
      {"pill: toggled twice", 50, 20, {"begin 0", "value 0 1.0000", "end 0", "begin 0", "value 0 0.0000", "end 0"}},
      {"mode switch: MONO twice", 130, 80,
       {"begin 1", "value 1 1.0000", "end 1", "begin 1", "value 1 1.0000", "end 1"}},
      {"knob: back to its default", 230, 40, {"begin 2", "end 2", "begin 2", "value 2 0.2500", "end 2"}},
  };
  for (const Case& k : kCases) {
    HeadlessEditor e;
    Controls c(e);
    // 0.8 differs from the default, so the reset shows in the log.
    c.knob->SetValue(0.8);
    DoubleClick(e, k.x, k.y);
    EXPECT_EQ(e.delegate.log, k.expected) << k.name;
    // ValuesInsideGestures checks that each value line falls between a begin and an end of its
    // parameter.
    EXPECT_TRUE(ValuesInsideGestures(e.delegate.log)) << k.name;
  }
}

TEST(GenericControlsEvents, CaptionOpensItsFieldOnAClickOrADoubleClick) {
  HeadlessEditor e;
  Controls c(e);
  // The first click opens the field; the second press, inside it, only places the caret.
  DoubleClick(e, 230, 88);
  EXPECT_EQ(e.g.GetTextEntryControl(), c.caption);
  // Opening the field is a gesture that carries no value.
  EXPECT_EQ(e.delegate.log, (Log{"begin 3", "end 3"}));
  // A double-click that reaches the closed caption opens it as well, still sending nothing.
  e.g.OnKeyDown(Key(kVK_ESCAPE));
  ASSERT_FALSE(e.g.IsTextEntryOpen());
  e.delegate.log.clear();
  // The double-click arrives with no mouse-down before it, as the layer may deliver it.
  e.g.OnMouseDblClick(230, 88, kLeft);
  e.g.OnMouseUp(230, 88, kLeft);
  EXPECT_EQ(e.g.GetTextEntryControl(), c.caption);
  EXPECT_EQ(e.delegate.log, (Log{"begin 3", "end 3"}));
}

}  // namespace
}  // namespace halvorsk::controls::test
