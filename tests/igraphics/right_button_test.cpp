// The right button: on a control bound to a parameter the layer keeps it (no call, no capture,
// no gesture, no drag); a control without a parameter gets it like the left one.

#include <gtest/gtest.h>

#include "tests/igraphics/graphics_fixture.h"

namespace iplug::igraphics::test {
namespace {

using Log = std::vector<std::string>;

// Records what reaches it.
class Recorder : public IControl {
 public:
  Recorder(const IRECT& r, int param) : IControl(r, param) {}
  void Draw(IGraphics&) override {}
  void OnMouseDown(float, float, const IMouseMod& mod) override { events.push_back(Name("down", mod)); }
  void OnMouseDblClick(float, float, const IMouseMod& mod) override { events.push_back(Name("double", mod)); }
  void OnMouseDrag(float, float, float, float, const IMouseMod& mod) override { events.push_back(Name("drag", mod)); }
  void OnMouseUp(float, float, const IMouseMod& mod) override { events.push_back(Name("up", mod)); }
  Log events;

 private:
  static std::string Name(const char* what, const IMouseMod& mod) { return std::string(what) + (mod.R ? " R" : " L"); }
};

const IMouseMod kLeft(true);
const IMouseMod kRight(false, true);
const IMouseMod kBoth(true, true);

// Press, drag, release; then a press taken as a double-click and its release.
void PressDragAndDoubleClick(HeadlessEditor& e, const IMouseMod& mod) {
  e.g.OnMouseDown(50, 50, mod);
  e.g.OnMouseDrag(60, 40, 10, -10, mod);
  e.g.OnMouseUp(60, 40, mod);
  e.g.OnMouseDblClick(50, 50, mod);
  e.g.OnMouseUp(50, 50, mod);
}

TEST(RightButton, BoundControlsNeverSeeItAndUnboundOnesDo) {
  struct Case {
    const char* name;
    int param;
    IMouseMod mod;
    Log events;
    Log gestures;
  };
  const Log kAll = {"down L", "drag L", "up L", "double L", "up L"};
  const Log kAllRight = {"down R", "drag R", "up R", "double R", "up R"};
  const Case kCases[] = {
      {"bound, left", 2, kLeft, kAll, {"begin 2", "end 2", "begin 2", "end 2"}},
      {"bound, right", 2, kRight, {}, {}},
      {"bound, right with left held", 2, kBoth, {"down R", "drag R", "up R", "double R", "up R"},
       {"begin 2", "end 2", "begin 2", "end 2"}},
      {"unbound, right", kNoParameter, kRight, kAllRight, {}},
  };
  for (const Case& c : kCases) {
    HeadlessEditor e;
    auto* r = e.Attach(new Recorder({0, 0, 100, 100}, c.param));
    PressDragAndDoubleClick(e, c.mod);
    EXPECT_EQ(r->events, c.events) << c.name;
    EXPECT_EQ(e.delegate.log, c.gestures) << c.name;
    EXPECT_EQ(e.g.GetCapturedControl(), nullptr) << c.name;
  }
}

TEST(RightButton, ADragWithTheRightButtonAloneNeverMovesABoundControlHeldByALeftPress) {
  HeadlessEditor e;
  auto* r = e.Attach(new Recorder({0, 0, 100, 100}, 1));
  e.g.OnMouseDown(50, 50, kLeft);
  e.g.OnMouseDrag(55, 50, 5, 0, kRight);  // the left release went missing
  e.g.OnMouseDrag(60, 50, 5, 0, kLeft);
  e.g.OnMouseUp(60, 50, kLeft);
  EXPECT_EQ(r->events, (Log{"down L", "drag L", "up L"}));
}

TEST(RightButton, SwallowedPressLeavesWhatIsBeneathAloneAndStillCompletesAnOpenField) {
  HeadlessEditor e;
  auto* beneath = e.Attach(new Recorder({0, 0, 100, 100}, kNoParameter));
  auto* bound = e.Attach(new Recorder({20, 20, 80, 80}, 3));
  e.g.CreateTextEntry(*beneath, IText(), {0, 200, 100, 220}, "x");
  e.g.OnMouseDown(50, 50, kRight);
  e.g.OnMouseUp(50, 50, kRight);
  EXPECT_FALSE(e.g.IsTextEntryOpen());  // a press outside a field completes it, whatever the button
  EXPECT_TRUE(beneath->events.empty());
  EXPECT_TRUE(bound->events.empty());
  EXPECT_TRUE(e.delegate.log.empty());
}

}  // namespace
}  // namespace iplug::igraphics::test
