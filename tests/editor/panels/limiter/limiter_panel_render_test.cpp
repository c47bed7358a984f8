// The panel's three controls together, as the layout places them (the two meters' bounds overlap
// by 5 pixels): rendered at the three scales for a person to look at, and a frame that redraws
// one meter alone shows the same pixels as a frame that redraws everything.

#include <gtest/gtest.h>

#include <cairo.h>

#include "tests/editor/panels/limiter/limiter_panel_fixture.h"

namespace halvorsk::controls::limiter_panel::test {
namespace {

struct Panel : PanelEditor {
  explicit Panel(float scale) : PanelEditor(scale) {
    const AttachedPanel attached = AttachLimiterPanel(g, kAccent, [] { return -0.3f; }, Clock());
    lock = attached.lock;
    reduction = attached.reduction;
    output = attached.output;
    g.SetControlsFromDelegate(kLinkParam, 1.0);
  }
  void Feed(double after, float reductionDb, float peak) {
    Advance(after);
    reduction->UpdateReduction(reductionDb);
    output->UpdateLevels(peak);
  }
  // The whole surface's bytes.
  std::vector<unsigned char> Pixels() {
    cairo_surface_t* surface = Image().GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const std::size_t size = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                             static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    return {data, data + size};
  }

  LinkLockControl* lock = nullptr;
  ReductionMeterControl* reduction = nullptr;
  OutputMeterControl* output = nullptr;
};

TEST(LimiterPanel, OneMeterRedrawnAloneLooksAsTheWholePanelRedrawn) {
  for (float scale : kScales) {
    Panel p(scale);
    p.Feed(0.02, 6.0f, 0.7f);
    ASSERT_TRUE(p.Frame());
    const std::string name = "limiter-panel-" + std::to_string(static_cast<int>(scale * 100)) + ".png";
    ASSERT_TRUE(p.Image().WritePNG(iplug::igraphics::test::RenderPath(name).string()));

    // The reduction falls while the output level holds: only the reduction meter asks.
    p.Feed(0.1, 0.0f, 0.7f);
    ASSERT_TRUE(p.reduction->IsDirty());
    ASSERT_FALSE(p.output->IsDirty());
    ASSERT_TRUE(p.Frame());
    const std::vector<unsigned char> partial = p.Pixels();
    p.g.SetAllControlsDirty();
    ASSERT_TRUE(p.Frame());
    EXPECT_TRUE(partial == p.Pixels()) << scale;

    // And the other way round: the reduction held where it is, the output level rising.
    p.Feed(0.02, 3.0f, 1.0f);
    ASSERT_FALSE(p.reduction->IsDirty());
    ASSERT_TRUE(p.output->IsDirty());
    ASSERT_TRUE(p.Frame());
    const std::vector<unsigned char> outputOnly = p.Pixels();
    p.g.SetAllControlsDirty();
    ASSERT_TRUE(p.Frame());
    EXPECT_TRUE(outputOnly == p.Pixels()) << scale;
  }
}

}  // namespace
}  // namespace halvorsk::controls::limiter_panel::test
