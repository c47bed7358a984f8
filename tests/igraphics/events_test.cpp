// Event scripts: capture, host gestures, fine drags, hit testing, double-clicks, the wheel, hover,
// and resizing during a drag.

#include <gtest/gtest.h>

#include "framework/igraphics/ivknob_control.h"
#include "framework/igraphics/stock_controls.h"
#include "tests/igraphics/graphics_fixture.h"

namespace iplug::igraphics::test {
namespace {

using Log = std::vector<std::string>;

// Records the events it receives; a click flips its value and sends it.
class ToggleControl : public IControl {
 public:
  ToggleControl(const IRECT& r, int param, std::string name) : IControl(r, param), mName(std::move(name)) {}
  void Draw(IGraphics&) override {}
  void OnMouseDown(float, float, const IMouseMod&) override {
    events.push_back(mName + " down");
    SetValue(GetValue() > 0.5 ? 0.0 : 1.0);
    SetDirty(true);
  }
  void OnMouseUp(float, float, const IMouseMod&) override { events.push_back(mName + " up"); }
  void OnMouseDrag(float x, float y, float, float, const IMouseMod&) override {
    events.push_back(mName + " drag " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  void OnMouseOver(float x, float y, const IMouseMod& mod) override {
    events.push_back(mName + " over");
    // Calling the base keeps the control's hover state, which GetMouseIsOver reports, in step with
    // the events.
    IControl::OnMouseOver(x, y, mod);
  }
  void OnMouseOut() override {
    events.push_back(mName + " out");
    IControl::OnMouseOut();
  }
  // One log is shared by every instance, so tests clear it before the events they check.
  static inline Log events;

 private:
  std::string mName;
};

// The left button alone, with ctrl and with shift, the modifiers that make drags finer.
const IMouseMod kLeft(true);
const IMouseMod kLeftCtrl(true, false, false, true);
const IMouseMod kLeftShift(true, false, true);

// The knob spans 100..160 each way, so (130, 130) is its centre; SetValue sets the control only
// and sends nothing to the delegate.
IVKnobControl* AttachKnob(HeadlessEditor& e, int param, double value) {
  auto* knob = e.Attach(new IVKnobControl({100, 100, 160, 160}, param));
  knob->SetValue(value);
  return knob;
}

TEST(Events, KnobDragIsCapturedAndBracketedByOneGesture) {
  HeadlessEditor e;
  IVKnobControl* knob = AttachKnob(e, 3, 0.5);
  e.g.OnMouseDown(130, 130, kLeft);
  EXPECT_EQ(e.g.GetCapturedControl(), knob);
  // Gearing 4: 400 pixels cover the range, so 20 pixels up add 0.05; the pointer may leave the knob.
  e.g.OnMouseDrag(130, 110, 0, -20, kLeft);
  // The drag still goes to the knob outside its rectangle: another 20 up gives 0.60, then 40 down
  // gives 0.50.
  e.g.OnMouseDrag(380, 5, 0, -20, kLeft);
  e.g.OnMouseDrag(380, 45, 0, 40, kLeft);
  e.g.OnMouseUp(380, 45, kLeft);
  EXPECT_EQ(e.g.GetCapturedControl(), nullptr);
  // A single begin and end bracket every value sent during the drag.
  EXPECT_EQ(e.delegate.log, (Log{"begin 3", "value 3 0.5500", "value 3 0.6000", "value 3 0.5000", "end 3"}));
}

TEST(Events, DragIsTenTimesFinerWithCtrlOrShiftAndClampedToTheRange) {
  struct Case {
    IMouseMod mod;
    float dY;
    double expected;
  };
  // 40 px up plain adds 40 / 400 = 0.1, giving 0.6; with ctrl or shift a tenth of that, 0.51. 1000
  // px either way runs past the range and clamps to 1 or 0.
  const Case kCases[] = {
      {kLeft, -40.f, 0.6},        {kLeftCtrl, -40.f, 0.51}, {kLeftShift, -40.f, 0.51},
      {kLeft, -1000.f, 1.0},      {kLeft, 1000.f, 0.0},
  };
  for (const auto& c : kCases) {
    HeadlessEditor e;
    IVKnobControl* knob = AttachKnob(e, 1, 0.5);
    e.g.OnMouseDown(130, 130, c.mod);
    e.g.OnMouseDrag(130, 130 + c.dY, 0, c.dY, c.mod);
    e.g.OnMouseUp(130, 130 + c.dY, c.mod);
    EXPECT_NEAR(knob->GetValue(), c.expected, 1e-9) << c.dY << " ctrl " << c.mod.C << " shift " << c.mod.S;
  }
}

TEST(Events, HitTestingTakesTheLastVisibleControlThatTakesTheMouse) {
  struct Case {
    bool topHidden, topIgnores, middleHidden;
    const char* expected;  // who gets the press
  };
  // Controls are tried from the last attached backwards; hidden ones and ones that ignore the
  // mouse are passed over.
  const Case kCases[] = {
      {false, false, false, "top down"},
      {true, false, false, "middle down"},
      {false, true, false, "middle down"},
      {true, true, true, "bottom down"},
      {false, true, true, "bottom down"},
  };
  for (const auto& c : kCases) {
    HeadlessEditor e;
    e.Attach(new ToggleControl({0, 0, 200, 200}, kNoParameter, "bottom"));
    auto* middle = e.Attach(new ToggleControl({50, 50, 150, 150}, kNoParameter, "middle"));
    auto* top = e.Attach(new ToggleControl({90, 90, 110, 110}, kNoParameter, "top"));
    top->Hide(c.topHidden);
    top->SetIgnoreMouse(c.topIgnores);
    middle->Hide(c.middleHidden);
    ToggleControl::events.clear();
    e.g.OnMouseDown(100, 100, kLeft);
    e.g.OnMouseUp(100, 100, kLeft);
    ASSERT_FALSE(ToggleControl::events.empty());
    EXPECT_EQ(ToggleControl::events.front(), c.expected);
  }
  HeadlessEditor e;
  e.Attach(new ToggleControl({0, 0, 10, 10}, kNoParameter, "corner"));
  // Rectangles hold their left edge but not their right, so x 10 on a 0..10 control hits nothing.
  EXPECT_EQ(e.g.GetMouseControl(10, 5), nullptr);  // the right edge is outside
}

TEST(Events, DoubleClickSetsTheDefaultInsideAGesture) {
  HeadlessEditor e;
  e.delegate.GetParam(2)->InitDouble("Depth", 25.0, 0.0, 100.0, 0.1);
  AttachKnob(e, 2, 0.8);
  // The double click sets parameter 2 to its default, 25 of 0..100, normalised 0.25, inside a
  // gesture of its own.
  e.g.OnMouseDblClick(130, 130, kLeft);
  e.g.OnMouseUp(130, 130, kLeft);
  EXPECT_EQ(e.delegate.log, (Log{"begin 2", "value 2 0.2500", "end 2"}));
}

TEST(Events, DoubleClickTakenAsAClickChangesTheParameterOnlyInsideAGesture) {
  HeadlessEditor e;
  e.Attach(new ToggleControl({0, 0, 50, 50}, 5, "pill"));
  e.g.OnMouseDown(10, 10, kLeft);
  e.g.OnMouseUp(10, 10, kLeft);
  // On the toggle, the double click acts as a second click and flips the value back to 0 in a
  // second gesture.
  e.g.OnMouseDblClick(10, 10, kLeft);
  e.g.OnMouseUp(10, 10, kLeft);
  EXPECT_EQ(e.delegate.log,
            (Log{"begin 5", "value 5 1.0000", "end 5", "begin 5", "value 5 0.0000", "end 5"}));
}

TEST(Events, WheelStepsTheKnobInsideAGesture) {
  struct Case {
    IMouseMod mod;
    float d;
    const char* sent;
  };
  // A plain wheel unit steps 0.01, so 1 gives 0.51 and -2 gives 0.48; the modified case steps a
  // tenth as far, 0.501.
  const Case kCases[] = {
      {IMouseMod(), 1.f, "value 4 0.5100"},
      {IMouseMod(), -2.f, "value 4 0.4800"},
      {IMouseMod(false, false, false, true), 1.f, "value 4 0.5010"},
  };
  for (const auto& c : kCases) {
    HeadlessEditor e;
    AttachKnob(e, 4, 0.5);
    e.g.OnMouseWheel(130, 130, c.mod, c.d);
    EXPECT_EQ(e.delegate.log, (Log{"begin 4", c.sent, "end 4"})) << c.d;
  }
}

TEST(Events, OtherControlsOfTheParameterFollowASentValue) {
  HeadlessEditor e;
  IVKnobControl* knob = AttachKnob(e, 6, 0.5);
  auto* caption = e.Attach(new ICaptionControl({100, 170, 160, 190}, 6));
  caption->SetValue(0.5);
  // Ten wheel units add 0.1, and the caption sharing parameter 6 follows to 0.6.
  e.g.OnMouseWheel(130, 130, IMouseMod(), 10.f);
  EXPECT_NEAR(knob->GetValue(), 0.6, 1e-9);
  EXPECT_NEAR(caption->GetValue(), 0.6, 1e-9);
  EXPECT_EQ(e.delegate.log.size(), 3u);  // the peer was told, not the host a second time
}

TEST(Events, HoverGoesInAndOutAndFreezesWhileAControlIsCaptured) {
  HeadlessEditor e;
  e.g.EnableMouseOver(true);
  auto* a = e.Attach(new ToggleControl({0, 0, 50, 50}, kNoParameter, "a"));
  e.Attach(new ToggleControl({60, 0, 110, 50}, kNoParameter, "b"));
  ToggleControl::events.clear();
  // Each move over a logs an over, even without leaving it.
  e.g.OnMouseOver(10, 10, IMouseMod());
  e.g.OnMouseOver(12, 10, IMouseMod());
  EXPECT_TRUE(a->GetMouseIsOver());
  e.g.OnMouseDown(12, 10, kLeft);
  // The drag goes to the captured a although the pointer is over b.
  e.g.OnMouseDrag(70, 10, 58, 0, kLeft);
  e.g.OnMouseOver(70, 10, IMouseMod());  // no hover change while captured
  e.g.OnMouseUp(70, 10, kLeft);
  // Releasing at (70, 10) moves the hover from a to b, and leaving the window takes it off b.
  e.g.OnMouseOut();
  EXPECT_EQ(ToggleControl::events,
            (Log{"a over", "a over", "a down", "a drag 70,10", "a up", "a out", "b over", "b out"}));
  EXPECT_FALSE(a->GetMouseIsOver());
}

TEST(Events, ResizeDuringADragKeepsTheCaptureAndFollowsTheConstrainedSize) {
  // Scale 1 at 880 by 628, with the window width capped at 1760.
  HeadlessEditor e(1.f, 880, 628);
  e.delegate.maxWindowWidth = 1760;
  IVKnobControl* knob = AttachKnob(e, 3, 0.5);
  e.g.OnMouseDown(130, 130, kLeft);
  // 1760 / 880 gives a scale of 2, so the height becomes 628 * 2 = 1256.
  e.g.Resize(880, 628, 3.f, true);  // asks for 2640 wide; the delegate allows 1760
  EXPECT_GE(e.delegate.constrainCalls, 1);
  EXPECT_FLOAT_EQ(e.g.GetDrawScale(), 2.f);
  EXPECT_EQ(e.Image().PixelWidth(), 1760);
  EXPECT_EQ(e.Image().WindowSizeRequests().back(), std::make_pair(1760, 1256));
  EXPECT_EQ(e.g.GetCapturedControl(), knob);
  // The drag is in design pixels, so 40 up still adds 0.1 at the new scale: 0.5 becomes 0.6.
  e.g.OnMouseDrag(130, 90, 0, -40, kLeft);
  e.g.OnMouseUp(130, 90, kLeft);
  EXPECT_EQ(e.delegate.log, (Log{"begin 3", "value 3 0.6000", "end 3"}));
  ASSERT_EQ(e.delegate.resizes.size(), 1u);
  EXPECT_EQ(e.delegate.resizes[0].w, 1760);
  // The one resize reported carries the constrained width and the platform flag.
  EXPECT_TRUE(e.delegate.resizes[0].platform);
}

TEST(Events, CursorChangesReturnTheCursorReplaced) {
  HeadlessEditor e;
  // The cursor starts as ARROW, and each change returns the one it replaced.
  EXPECT_EQ(e.g.SetMouseCursor(SIZENWSE), ARROW);
  EXPECT_EQ(e.Image().GetCursor(), SIZENWSE);
  EXPECT_EQ(e.g.SetMouseCursor(static_cast<ECursor>(int(ARROW))), SIZENWSE);
  EXPECT_EQ(e.Image().GetCursor(), ARROW);
}

}  // namespace
}  // namespace iplug::igraphics::test
