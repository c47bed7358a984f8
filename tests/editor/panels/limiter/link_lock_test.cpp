// The padlock: what it draws linked, unlinked and under the mouse (the draw log against the
// geometry of its 32 x 28 bounds centred at (668, 454)), the hover colour in the same frame, and
// a click and each press of a double-click toggling the parameter inside a gesture, the right
// button left to the host.

#include <gtest/gtest.h>

#include <functional>

#include "src/editor/panels/limiter/link_lock_control.h"
#include "tests/editor/panels/limiter/limiter_panel_fixture.h"

namespace halvorsk::controls::limiter_panel::test {
namespace {

constexpr IColor kDim{107, 250, 250, 250};
constexpr IColor kHover{190, 250, 250, 250};

// The recording delegate has parameters 0 to 7; the plug-in's own test binds Limiter Link, 44.
constexpr int kLockParam = 5;
const std::string kBegin = "begin 5", kEnd = "end 5", kOn = "value 5 1.0000", kOff = "value 5 0.0000";

struct LockEditor : PanelEditor {
  explicit LockEditor(float scale = 1.0f) : PanelEditor(scale) {
    lock = new LinkLockControl(kLockBounds, kLockParam, kAccent.WithAlpha(200));  // the accent's alpha is not its own
    g.AttachControl(lock);
    g.EnableMouseOver(true);
  }
  void SetLinked(bool linked) { g.SetControlsFromDelegate(kLockParam, linked ? 1.0 : 0.0); }
  // Every call the padlock drew.
  std::vector<DrawCall> Drawn() const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : g.GetDrawLog())
      if (c.control == lock) out.push_back(c);
    return out;
  }

  LinkLockControl* lock = nullptr;
};

struct Expected {
  EDrawOp op;
  IColor color;
  IRECT rect;
  std::vector<float> args;
  float thickness;
};

void ExpectCalls(const std::vector<DrawCall>& drawn, const std::vector<Expected>& expected, const char* what) {
  ASSERT_EQ(drawn.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(drawn[i].op, expected[i].op) << what << " call " << i;
    EXPECT_EQ(drawn[i].color, expected[i].color) << what << " call " << i;
    EXPECT_EQ(drawn[i].rect, expected[i].rect) << what << " call " << i;
    EXPECT_EQ(drawn[i].args, expected[i].args) << what << " call " << i;
    EXPECT_FLOAT_EQ(drawn[i].thickness, expected[i].thickness) << what << " call " << i;
    EXPECT_TRUE(drawn[i].hasBlend) << what << " call " << i;
  }
}

TEST(LinkLock, DrawsClosedAndFilledWhenLinkedOpenAndDimWhenNot) {
  const IColor solid = kAccent;  // opaque, whatever the alpha given
  const IColor mark = kAccent.WithAlpha(153);
  const IRECT body{662, 453, 674, 462};
  const std::vector<Expected> linked = {
      {EDrawOp::FillRoundRect, solid, body, {1.5f}, 0.0f},
      {EDrawOp::DrawArc, solid, {}, {668, 450, 4, -90, 90}, 1.6f},
      {EDrawOp::DrawLine, solid, {}, {672, 450, 672, 453}, 1.6f},  // right leg
      {EDrawOp::DrawLine, solid, {}, {664, 450, 664, 453}, 1.6f},  // left leg
      {EDrawOp::DrawLine, mark, {}, {652, 457.5f, 659, 457.5f}, 1.0f},
      {EDrawOp::DrawLine, mark, {}, {677, 457.5f, 684, 457.5f}, 1.0f},
  };
  auto open = [&](const IColor& c) {
    return std::vector<Expected>{
        {EDrawOp::DrawRoundRect, c, body, {1.5f}, 1.2f},
        {EDrawOp::DrawArc, c, {}, {672, 447, 4, -90, 90}, 1.6f},  // 4 right and 3 up
        {EDrawOp::DrawLine, c, {}, {676, 447, 676, 453}, 1.6f},   // the right leg only
    };
  };
  struct Case {
    const char* what;
    bool linked, hovered;
    std::vector<Expected> calls;
  };
  const Case kCases[] = {{"unlinked", false, false, open(kDim)},
                         {"unlinked under the mouse", false, true, open(kHover)},
                         {"linked", true, false, linked},
                         {"linked under the mouse", true, true, linked}};
  for (const Case& c : kCases) {
    LockEditor e;
    e.SetLinked(c.linked);
    if (c.hovered) e.g.OnMouseOver(668, 454, {});
    ASSERT_TRUE(e.Frame()) << c.what;
    ExpectCalls(e.Drawn(), c.calls, c.what);
  }
}

TEST(LinkLock, BodyIsFilledInTheAccentOnlyWhileLinkedAtEveryScale) {
  for (float scale : kScales) {
    LockEditor e(scale);
    const float s = e.Scale();
    // The body's middle, clear of its outline and of the shackle.
    const int x = Device(668, s), y = Device(458, s);
    ASSERT_TRUE(e.Frame());
    EXPECT_TRUE(iplug::igraphics::test::Near(e.Pixel(x, y), kBlack)) << scale;
    e.SetLinked(true);
    ASSERT_TRUE(e.Frame());
    EXPECT_TRUE(iplug::igraphics::test::Near(e.Pixel(x, y), kAccent)) << scale;
  }
}

TEST(LinkLock, HoveringRedrawsTheOpenPadlockInTheSameFrame) {
  LockEditor e;
  ASSERT_TRUE(e.Frame());
  e.g.OnMouseOver(668, 454, {});
  ASSERT_TRUE(e.Frame());
  EXPECT_EQ(e.Drawn().front().color.A, 190);
  e.g.OnMouseOver(100, 100, {});  // off the padlock
  ASSERT_TRUE(e.Frame());
  EXPECT_EQ(e.Drawn().front().color.A, 107);
}

TEST(LinkLock, AClickTogglesInOneGestureADoubleClickTwiceAndTheRightButtonNever) {
  using halvorsk::controls::test::Click;
  using halvorsk::controls::test::DoubleClick;
  using halvorsk::controls::test::kRight;
  struct Case {
    const char* what;
    std::function<void(LockEditor&)> act;
    bool linkedAfter;
    std::vector<std::string> log;
  };
  const Case kCases[] = {
      {"a click", [](LockEditor& e) { Click(e, 668, 454); }, true, {kBegin, kOn, kEnd}},
      {"two clicks", [](LockEditor& e) { Click(e, 668, 454); Click(e, 668, 454); }, false,
       {kBegin, kOn, kEnd, kBegin, kOff, kEnd}},
      // The layer takes the second press of a double-click as a press of its own.
      {"a double-click", [](LockEditor& e) { DoubleClick(e, 668, 454); }, false, {kBegin, kOn, kEnd, kBegin, kOff, kEnd}},
      // The right button on a control of a parameter is the host's.
      {"a right click", [](LockEditor& e) { Click(e, 668, 454, kRight); }, false, {}},
      {"a right double-click", [](LockEditor& e) { DoubleClick(e, 668, 454, kRight); }, false, {}},
      {"a click on the edge", [](LockEditor& e) { Click(e, 652, 440); }, true, {kBegin, kOn, kEnd}},
      {"a click just outside", [](LockEditor& e) { Click(e, 684, 468); }, false, {}},
  };
  for (const Case& c : kCases) {
    LockEditor e;
    c.act(e);
    EXPECT_EQ(e.lock->IsLinked(), c.linkedAfter) << c.what;
    EXPECT_EQ(e.delegate.log, c.log) << c.what;
    EXPECT_TRUE(halvorsk::controls::test::ValuesInsideGestures(e.delegate.log)) << c.what;
  }
}

}  // namespace
}  // namespace halvorsk::controls::limiter_panel::test
