// The corner grip on an 880 x 628 editor: drags in every direction and far beyond, the resizes it
// asks for (and does not), the double-click, the sizing cursor, hostile drag deltas.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/editor/controls/corner_scale_control.h"
#include "tests/editor/controls_test_support.h"

namespace halvorsk::controls::test {
namespace {

using Size = std::pair<int, int>;

const IRECT kGripRect{866, 614, 878, 626};

struct GripEditor {
  explicit GripEditor(float scale = 1.f) : e(scale, 880, 628), grip(e.Attach(new CornerScaleControl(kGripRect))) {}
  // A press on the grip and one move by (dX, dY) design pixels, left held; no release yet.
  void PressAndDrag(float dX, float dY) {
    e.g.OnMouseDown(872, 620, kLeft);
    e.g.OnMouseDrag(872 + dX, 620 + dY, dX, dY, kLeft);
  }
  const std::vector<Size>& Requests() { return e.Image().WindowSizeRequests(); }

  HeadlessEditor e;
  CornerScaleControl* grip;
};

TEST(CornerScale, DragRightOrDownGrowsLeftOrUpShrinksWithinTheLimits) {
  struct Case {
    const char* name;
    float startScale;
    float dX, dY;  // design pixels at the start scale
    float scale;
    Size window;
  };
  const Case kCases[] = {
      {"88 right", 1.f, 88, 0, 1.1f, {968, 691}},
      {"88 down", 1.f, 0, 88, 1.1f, {968, 691}},
      {"88 left", 1.f, -88, 0, 0.9f, {792, 565}},
      {"88 up", 1.f, 0, -88, 0.9f, {792, 565}},
      {"right beats a little up", 1.f, 88, -20, 1.1f, {968, 691}},
      {"up beats a little right", 1.f, 20, -88, 0.9f, {792, 565}},
      {"far right", 1.f, 5000, 0, 2.f, {1760, 1256}},
      {"far up", 1.f, 0, -5000, 0.75f, {660, 471}},
      // At 1.5, 88 design pixels are 132 window pixels: (1320 - 132) / 880.
      {"88 left at 1.5", 1.5f, -88, 0, 1.35f, {1188, 848}},
  };
  for (const Case& c : kCases) {
    GripEditor t(c.startScale);
    t.PressAndDrag(c.dX, c.dY);
    EXPECT_NEAR(t.e.g.GetDrawScale(), c.scale, 1e-3) << c.name;
    ASSERT_EQ(t.Requests().size(), 1u) << c.name;
    EXPECT_EQ(t.Requests().back(), c.window) << c.name;
    EXPECT_EQ(t.e.g.Width(), 880) << c.name;  // the design stays
    EXPECT_EQ(t.e.g.Height(), 628) << c.name;
    ASSERT_EQ(t.e.delegate.resizes.size(), 1u) << c.name;
    EXPECT_TRUE(t.e.delegate.resizes[0].platform) << c.name;
    EXPECT_TRUE(t.e.delegate.log.empty()) << c.name;  // no parameter, no gesture
  }
}

TEST(CornerScale, DragGoesOnAcrossItsOwnResizesAndAsksOnlyForChanges) {
  GripEditor t;
  // 44 window pixels, then 44 more: the second move comes in design pixels of the new scale.
  t.PressAndDrag(44, 0);
  EXPECT_NEAR(t.e.g.GetDrawScale(), 1.05f, 1e-3);
  EXPECT_EQ(t.e.g.GetCapturedControl(), t.grip);
  t.e.g.OnMouseDrag(0, 0, 44.f / t.e.g.GetDrawScale(), 0, kLeft);
  EXPECT_NEAR(t.e.g.GetDrawScale(), 1.1f, 1e-6);
  ASSERT_EQ(t.Requests().size(), 2u);
  EXPECT_EQ(t.Requests().back(), Size(968, 691));

  // At 2x: further right, no movement, and a tie of |dX| and |dY| (dX counts: 1760 + 100 - 60).
  GripEditor top(2.f);
  top.PressAndDrag(50, 0);
  top.e.g.OnMouseDrag(0, 0, 0, 0, kLeft);
  top.e.g.OnMouseDrag(0, 0, -30, 30, kLeft);
  EXPECT_EQ(top.e.g.GetDrawScale(), 2.f);
  EXPECT_TRUE(top.Requests().empty());
  EXPECT_TRUE(top.e.delegate.resizes.empty());
}

TEST(CornerScale, DoubleClickReturnsToOneAndStaysThereThroughATwitch) {
  GripEditor t(1.5f);
  Click(t.e, 872, 620);
  t.e.g.OnMouseDblClick(872, 620, kLeft);
  EXPECT_EQ(t.e.g.GetDrawScale(), 1.f);
  EXPECT_EQ(t.Requests().back(), Size(880, 628));
  // A pixel of movement between the second press and its release: still about 1x, not 1.5x.
  t.e.g.OnMouseDrag(873, 620, 1, 0, kLeft);
  t.e.g.OnMouseUp(873, 620, kLeft);
  EXPECT_NEAR(t.e.g.GetDrawScale(), 1.f, 2e-3);
}

TEST(CornerScale, HostileDragDeltasKeepTheScaleWithinItsRange) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float dX, dY;
    float scale;  // afterwards
  };
  const Case kCases[] = {
      {kNaN, 0, 1.f},     {0, kNaN, 1.f},       {kNaN, kNaN, 1.f},   {kInf, 0, 1.f},
      {0, -kInf, 1.f},    {1e30f, 0, 2.f},      {-1e30f, 0, 0.75f},  {3e38f, 3e38f, 2.f},
  };
  for (const Case& c : kCases) {
    GripEditor t;
    t.PressAndDrag(c.dX, c.dY);
    t.e.g.OnMouseDrag(0, 0, c.dX, c.dY, kLeft);  // twice: the sum stays finite
    EXPECT_EQ(t.e.g.GetDrawScale(), c.scale) << c.dX << "," << c.dY;
    t.e.g.OnMouseUp(0, 0, kLeft);
    // The grip works as before afterwards.
    DoubleClick(t.e, 872, 620);
    t.PressAndDrag(88, 0);
    EXPECT_NEAR(t.e.g.GetDrawScale(), 1.1f, 1e-6) << c.dX << "," << c.dY;
    t.e.g.OnMouseUp(0, 0, kLeft);
  }
}

TEST(CornerScale, DrawsItsTriangleBrighterAndShowsTheSizingCursorWhileHovered) {
  GripEditor t;
  t.e.g.EnableMouseOver(true);
  t.e.g.SetMouseCursor(HAND);  // whatever another control left
  for (bool hovered : {false, true}) {
    if (hovered) {
      t.e.g.OnMouseOver(872, 620, IMouseMod());
      t.e.g.OnMouseOver(874, 622, IMouseMod());  // moves over it keep the cursor it replaced
    }
    DrawLogged(t.e);
    const auto triangle = CallsOf(t.e.g, t.grip, EDrawOp::FillTriangle);
    ASSERT_EQ(triangle.size(), 1u);
    EXPECT_EQ(triangle[0].color, hovered ? IColor(90, 250, 250, 250) : IColor(36, 250, 250, 250));
    EXPECT_EQ(triangle[0].args, (std::vector<float>{866, 626, 878, 614, 878, 626}));  // the lower-right half
    EXPECT_EQ(t.e.Image().GetCursor(), hovered ? SIZENWSE : HAND);
  }
  t.e.g.OnMouseOver(400, 300, IMouseMod());
  EXPECT_EQ(t.e.Image().GetCursor(), HAND);
  // Gone while hovered (the layout rebuilt under the pointer): the cursor it replaced comes back.
  t.e.g.OnMouseOver(872, 620, IMouseMod());
  ASSERT_EQ(t.e.Image().GetCursor(), SIZENWSE);
  t.e.g.RemoveAllControls();
  EXPECT_EQ(t.e.Image().GetCursor(), HAND);
}

}  // namespace
}  // namespace halvorsk::controls::test
