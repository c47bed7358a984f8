// Curved and slanted shapes drawn through stored coverage masks: the same pixels as drawing them
// through the rasteriser, a mask reused wherever the shape comes back at the same sub-pixel
// offset, and a store that keeps to its budget.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/igraphics/shape_mask_cache.h"
#include "tests/igraphics/graphics_fixture.h"

namespace iplug::igraphics::test {
namespace {

constexpr IColor kBack{255, 30, 40, 50};
constexpr IColor kInk{255, 230, 120, 20};

// Draws what it is given at its rectangle's origin.
class ShapeControl : public IControl {
 public:
  using Painter = std::function<void(IGraphics&, float x, float y)>;
  ShapeControl(const IRECT& r, Painter paint) : IControl(r), mPaint(std::move(paint)) {}
  void Draw(IGraphics& g) override { mPaint(g, mRECT.L, mRECT.T); }

 private:
  Painter mPaint;
};

struct ShapeCase {
  std::string name;
  ShapeControl::Painter paint;
};

const IBlend kHalf(EBlend::Default, 0.5f);
const IBlend kAdd(EBlend::Add, 1.f);

std::vector<ShapeCase> Cases() {
  return {
      {"pill outline",
       [](IGraphics& g, float x, float y) {
         g.DrawRoundRect(kInk, {x + 2, y + 3, x + 62, y + 23}, 10.f, nullptr, 1.5f);
       }},
      {"pill fill",
       [](IGraphics& g, float x, float y) {
         g.FillRoundRect(kInk, {x + 2.3f, y + 3.6f, x + 50, y + 20}, 8.f);
       }},
      {"knob ring",
       [](IGraphics& g, float x, float y) {
         g.DrawArc(kInk, x + 30, y + 30, 22.f, -135.f, 135.f, nullptr, 4.f);
       }},
      {"value arc",
       [](IGraphics& g, float x, float y) {
         g.DrawArc(kInk, x + 30.4f, y + 30.7f, 18.f, -135.f, 12.5f, nullptr, 3.f);
       }},
      {"disc",
       [](IGraphics& g, float x, float y) {
         g.FillCircle(kInk, x + 20.5f, y + 20.25f, 14.f);
       }},
      {"ellipse outline",
       [](IGraphics& g, float x, float y) {
         g.DrawEllipse(kInk, {x + 1, y + 4, x + 70, y + 30}, nullptr, 2.f);
       }},
      {"pie",
       [](IGraphics& g, float x, float y) {
         g.FillArc(kInk, x + 25, y + 25, 20.f, 10.f, 200.f);
       }},
      {"half weight",
       [](IGraphics& g, float x, float y) {
         g.FillCircle(kInk, x + 20, y + 20, 12.f, &kHalf);
       }},
      {"added",
       [](IGraphics& g, float x, float y) {
         g.DrawCircle(kInk, x + 20, y + 20, 12.f, &kAdd, 3.f);
       }},
      {"arrow",
       [](IGraphics& g, float x, float y) {
         g.FillTriangle(kInk, x + 30.3f, y + 9.6f, x + 30.3f, y + 22.4f, x + 24.f, y + 16.f);
       }},
      {"slanted line",
       [](IGraphics& g, float x, float y) {
         g.DrawLine(kInk, x + 3.f, y + 60.f, x + 41.5f, y + 12.25f, nullptr, 1.5f);
       }},
      {"translucent ink",
       [](IGraphics& g, float x, float y) {
         g.DrawRoundRect({120, 250, 250, 250}, {x + 2, y + 2, x + 40, y + 16}, 7.f, nullptr, 1.f);
       }},
  };
}

// The same shape four times per frame: at two whole-pixel distances and at a fraction of a
// pixel, in a window wide enough for them all.
std::vector<IColor> Render(const ShapeCase& c, float scale, bool masks, std::size_t* maskCount = nullptr) {
  HeadlessEditor e(scale, 340, 80);
  e.g.EnableShapeMasks(masks);
  e.g.AttachPanelBackground(kBack);
  for (float x : {0.f, 80.f, 160.f, 240.3f}) e.Attach(new ShapeControl({x, 5.f, x + 80.f, 75.f}, c.paint));
  e.g.DrawFrame();
  e.g.SetAllControlsDirty();
  e.g.DrawFrame();  // from the stored masks
  if (maskCount) *maskCount = e.g.GetShapeMasks().Count();
  std::vector<IColor> pixels;
  for (int y = 0; y < e.g.WindowHeight(); ++y)
    for (int x = 0; x < e.g.WindowWidth(); ++x) pixels.push_back(e.Image().GetPixel(x, y));
  return pixels;
}

TEST(ShapeMasks, DrawTheSamePixelsAsTheRasteriserAndComeBackFromTheStore) {
  for (float scale : {1.f, 1.37f, 2.f}) {
    for (const ShapeCase& c : Cases()) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << scale);
      std::size_t masks = 0;
      const std::vector<IColor> stored = Render(c, scale, true, &masks);
      EXPECT_LE(LargestDifference(stored, Render(c, scale, false)), 1);
      // Whole-pixel moves share a mask; at 1 and 2 the move of 80 units is whole pixels.
      EXPECT_GE(masks, 1u);
      EXPECT_LE(masks, scale == 1.37f ? 4u : 2u);
    }
  }
}

TEST(ShapeMasks, UprightShapesClobberAndNewScalesTakeNoStoredMask) {
  HeadlessEditor e(2.f, 200, 100);
  e.Attach(new ShapeControl({0, 0, 200, 100}, [](IGraphics& g, float, float) {
    g.FillRect(kInk, {10.3f, 10, 50, 50.6f});
    g.DrawRect(kInk, {12, 12, 40, 40}, nullptr, 1.5f);
    g.DrawLine(kInk, 60, 10.2f, 90, 10.2f, nullptr, 2.f);
    const IBlend clobber(EBlend::Clobber, 1.f);
    g.FillCircle(kInk, 160, 30, 15.f, &clobber);
  }));
  e.Attach(new ShapeControl({0, 0, 200, 100}, [](IGraphics& g, float, float) {
    g.FillCircle(kInk, 40, 80, 10.f);
    g.DrawLine(kInk, 60, 60, 90, 90, nullptr, 2.f);
    g.FillTriangle(kInk, 100, 60, 130, 60, 115, 90);
  }));
  e.g.DrawFrame();
  EXPECT_EQ(e.g.GetShapeMasks().Count(), 3u);  // the plain disc, the slanted line and the triangle
  e.g.Resize(200, 100, 1.f);
  EXPECT_EQ(e.g.GetShapeMasks().Count(), 0u);
}

cairo_surface_t* MaskOf(int w, int h) { return cairo_image_surface_create(CAIRO_FORMAT_A8, w, h); }

TEST(ShapeMasks, TheStoreKeepsToItsBudgetDroppingTheLeastRecentlyUsed) {
  const ShapeMaskCache::Key a{1.0}, b{2.0}, c{3.0}, d{4.0};
  // What one 10 x 10 mask under a key of one value costs: room for three.
  cairo_surface_t* sample = MaskOf(10, 10);
  const std::size_t bytes = ShapeMaskCache::EntryBytes(a, sample);
  cairo_surface_destroy(sample);
  EXPECT_GT(bytes, std::size_t(cairo_format_stride_for_width(CAIRO_FORMAT_A8, 10)) * 10);
  ShapeMaskCache cache(3 * bytes);
  ASSERT_NE(cache.Insert(a, MaskOf(10, 10), -1, -2), nullptr);
  cache.Insert(b, MaskOf(10, 10), 0, 0);
  cache.Insert(c, MaskOf(10, 10), 0, 0);
  ASSERT_NE(cache.Find(a), nullptr);  // now the most recent: b goes first
  EXPECT_EQ(cache.Find(a)->x, -1);
  EXPECT_EQ(cache.Find(a)->y, -2);
  cache.Insert(d, MaskOf(10, 10), 0, 0);
  EXPECT_EQ(cache.Find(b), nullptr);
  EXPECT_NE(cache.Find(a), nullptr);
  EXPECT_NE(cache.Find(c), nullptr);
  EXPECT_NE(cache.Find(d), nullptr);
  EXPECT_EQ(cache.Bytes(), 3 * bytes);

  EXPECT_EQ(cache.Insert({5.0}, MaskOf(100, 100), 0, 0), nullptr);  // larger than the budget
  EXPECT_EQ(cache.Count(), 3u);
  EXPECT_NE(cache.Insert(a, MaskOf(10, 10), 7, 7), nullptr);  // already there: the first one stays
  EXPECT_EQ(cache.Find(a)->x, -1);
  EXPECT_EQ(cache.Bytes(), 3 * bytes);
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}

// Empty masks (a glyph or text without ink) cost their key, nodes and surface object: a run of
// them keeps to the budget like any others, the oldest going first.
TEST(ShapeMasks, EmptyMasksCostTheirEntryAndKeepToTheBudget) {
  constexpr std::size_t kBudget = std::size_t(64) << 10;
  ShapeMaskCache cache(kBudget);
  constexpr int kInserted = 20000;
  for (int i = 0; i < kInserted; ++i) ASSERT_NE(cache.Insert({double(i), 0.5, 0.25}, MaskOf(0, 0), 0, 0), nullptr);
  EXPECT_LE(cache.Bytes(), kBudget);
  // Each costs at least the surface object Cairo allocates for it, several hundred bytes.
  EXPECT_LT(cache.Count(), kBudget / 256);
  EXPECT_GT(cache.Count(), 0u);
  EXPECT_NE(cache.Find({double(kInserted - 1), 0.5, 0.25}), nullptr);
  EXPECT_EQ(cache.Find({0.0, 0.5, 0.25}), nullptr);
}

}  // namespace
}  // namespace iplug::igraphics::test
