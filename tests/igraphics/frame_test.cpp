// The frame loop: every control is asked IsDirty each frame (hidden ones too), what meets the
// dirty areas is redrawn in attach order, each control clipped to its rectangle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include "framework/igraphics/ipopupmenu.h"
#include "framework/igraphics/stock_controls.h"
#include "tests/igraphics/graphics_fixture.h"

namespace iplug::igraphics::test {
namespace {

// Counts questions and drawings; fills its rectangle and a square far outside it.
class ProbeControl : public IControl {
 public:
  ProbeControl(const IRECT& r, IColor c, bool alwaysDirty = false) : IControl(r), mColor(c), mAlways(alwaysDirty) {}
  bool IsDirty() override {
    ++asked;
    return mAlways || IControl::IsDirty();
  }
  void Draw(IGraphics& g) override {
    ++drawn;
    g.FillRect(mColor, mRECT);
    g.FillRect(mColor, {350, 250, 390, 290});  // outside its rectangle: clipped away
  }
  int asked = 0;
  int drawn = 0;

 private:
  IColor mColor;
  bool mAlways;
};

constexpr IColor kBack{255, 10, 10, 10};
constexpr IColor kRed{255, 200, 0, 0};
constexpr IColor kGreen{255, 0, 200, 0};
constexpr IColor kBlue{255, 0, 0, 200};

TEST(Frame, OnlyWhatMeetsTheDirtyAreasIsRedrawnInAttachOrder) {
  HeadlessEditor e;
  e.g.AttachPanelBackground(kBack);
  auto* a = e.Attach(new ProbeControl({0, 0, 100, 100}, kRed));
  auto* b = e.Attach(new ProbeControl({50, 50, 150, 150}, kGreen));  // overlaps a
  auto* c = e.Attach(new ProbeControl({200, 0, 300, 100}, kBlue));
  auto* hidden = e.Attach(new ProbeControl({200, 150, 300, 200}, kBlue));
  hidden->Hide(true);
  EXPECT_TRUE(e.g.DrawFrame());
  EXPECT_EQ(std::vector<int>({a->drawn, b->drawn, c->drawn, hidden->drawn}), std::vector<int>({1, 1, 1, 0}));
  EXPECT_TRUE(Near(e.Probe(75, 75), kGreen));   // drawn later, on top
  EXPECT_TRUE(Near(e.Probe(370, 270), kBack));  // nobody drew outside their rectangle

  EXPECT_FALSE(e.g.DrawFrame());  // nothing dirty: nothing drawn, but everyone was asked
  EXPECT_EQ(std::vector<int>({a->asked, b->asked, c->asked, hidden->asked}), std::vector<int>({2, 2, 2, 2}));

  a->SetDirty(false);
  EXPECT_TRUE(e.g.DrawFrame());
  EXPECT_EQ(std::vector<int>({a->drawn, b->drawn, c->drawn}), std::vector<int>({2, 2, 1}));  // b meets a
  EXPECT_TRUE(Near(e.Probe(75, 75), kGreen));  // order kept in a partial redraw

  b->Hide(true);  // its area is redrawn without it
  EXPECT_TRUE(e.g.DrawFrame());
  EXPECT_TRUE(Near(e.Probe(75, 75), kRed));
  EXPECT_TRUE(Near(e.Probe(125, 125), kBack));
}

TEST(Frame, AlwaysDirtyControlsDrawEveryFrameAndMovedControlsLeaveNoTrace) {
  HeadlessEditor e;
  auto* live = e.Attach(new ProbeControl({0, 0, 20, 20}, kRed, true));
  auto* title = e.Attach(new ITextControl({100, 100, 200, 120}, "", IText(), kGreen));
  for (int i = 0; i < 5; ++i) e.g.DrawFrame();
  EXPECT_EQ(live->drawn, 5);
  EXPECT_TRUE(Near(e.Probe(190, 110), kGreen));
  title->SetTargetAndDrawRECTs({100, 100, 150, 120});
  e.g.DrawFrame();
  EXPECT_TRUE(Near(e.Probe(190, 110), COLOR_BLACK));  // the old area was redrawn
  EXPECT_TRUE(Near(e.Probe(140, 110), kGreen));
}

TEST(Frame, TheDrawLogRecordsCallsInDesignPixelsWithTheirControl) {
  HeadlessEditor e(2.f);
  e.g.EnableDrawLog(true);
  auto* panel = e.Attach(new IPanelControl({10, 20, 30, 40}, kBlue));
  e.g.DrawFrame();
  const auto& log = e.g.GetDrawLog();
  const auto it = std::find_if(log.begin(), log.end(), [&](const DrawCall& d) { return d.control == panel; });
  ASSERT_NE(it, log.end());
  EXPECT_EQ(it->op, EDrawOp::FillRect);
  EXPECT_STREQ(DrawOpName(it->op), "FillRect");
  EXPECT_EQ(it->rect, IRECT(10, 20, 30, 40));
  EXPECT_EQ(it->color, kBlue);
  EXPECT_TRUE(Near(e.Probe(20, 30), kBlue));
  EXPECT_TRUE(Near(e.Image().GetPixel(59, 79), kBlue));        // the last device pixel inside at 2x
  EXPECT_TRUE(Near(e.Image().GetPixel(60, 80), COLOR_BLACK));  // the first outside
}

// Draws garbage before a proper fill: the fill must still reach the surface.
class NanControl : public IControl {
 public:
  using IControl::IControl;
  void Draw(IGraphics& g) override {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    g.DrawLine(kRed, nan, 0, 10, nan);
    g.FillCircle(kRed, 5, 5, nan);
    g.PathClear();
    g.PathMoveTo(nan, 1);
    g.PathLineTo(3, nan);
    g.PathStroke(kRed, nan);
    g.DrawText(IText(nan, kRed), "x", {0, 0, nan, 10});
    g.DrawText(IText(), "\xC3(", mRECT);  // invalid UTF-8
    g.FillRect(kGreen, mRECT.GetPadded(-2.f));
  }
};

TEST(Frame, NonFiniteCoordinatesAndInvalidTextDoNotBreakTheFrame) {
  HeadlessEditor e;
  e.Attach(new NanControl({0, 0, 40, 40}));
  e.Attach(new ProbeControl({50, 0, 90, 40}, kBlue));
  e.g.DrawFrame();
  EXPECT_TRUE(Near(e.Probe(20, 30), kGreen));
  EXPECT_TRUE(Near(e.Probe(70, 20), kBlue));
}

}  // namespace
}  // namespace iplug::igraphics::test

namespace iplug::igraphics::test {
namespace {

// A stock panel in all but its type, which the frame does not take for an opaque cover.
class PlainPanel final : public IPanelControl {
 public:
  using IPanelControl::IPanelControl;
};

// A scene of translucent and opaque panels over a background, at a scale that leaves the panels'
// edges on fractions of a pixel, and a window a pixel wider than the drawing.
template <typename Panel>
std::vector<IColor> DrawScene(float scale, bool background, bool whole) {
  HeadlessEditor e(scale, 200, 100);
  if (background) e.g.AttachPanelBackground(kBack);
  e.Attach(new Panel({10.3f, 10.3f, 120.6f, 80.6f}, {120, 250, 250, 250}));  // under the next one
  e.Attach(new Panel({20.2f, 5.7f, 150.5f, 90.4f}, kRed));
  e.Attach(new Panel({30.f, 20.f, 60.f, 50.f}, {255, 0, 200, 0}))->SetBlend(IBlend(EBlend::Default, 0.5f));
  e.Attach(new Panel({40.f, 30.f, 190.f, 60.f}, {90, 0, 0, 200}));
  e.Attach(new Panel({160.f, 10.f, 195.f, 40.f}, kBlue))->Hide(true);
  e.g.SetWindowSizeFromHost(e.g.WindowWidth() + 1, e.g.WindowHeight());
  e.g.DrawFrame();
  if (!whole) {
    e.g.MarkDirtyRect({15.f, 15.f, 70.f, 40.f});
    e.g.MarkDirtyRect({140.f, 50.f, 199.f, 99.f});
    e.g.DrawFrame();
  }
  std::vector<IColor> pixels;
  const ImageBackend& image = e.Image();
  for (int y = 0; y < e.g.WindowHeight(); ++y)
    for (int x = 0; x < e.g.WindowWidth(); ++x) pixels.push_back(image.GetPixel(x, y));
  return pixels;
}

TEST(Frame, WhatOpaquePanelsCoverIsLeftOutWithEveryPixelAsBefore) {
  for (float scale : {1.f, 1.37f, 2.f}) {
    for (bool background : {true, false}) {
      for (bool whole : {true, false}) {
        SCOPED_TRACE(testing::Message() << scale << (background ? " with" : " without") << " background, "
                                        << (whole ? "whole" : "parts"));
        EXPECT_EQ(DrawScene<IPanelControl>(scale, background, whole), DrawScene<PlainPanel>(scale, background, whole));
      }
    }
  }
}

// The surface's pixels as they stand.
std::vector<std::uint32_t> PixelsOf(HeadlessEditor& e) {
  cairo_surface_t* s = e.Image().GetSurface();
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + y * stride);
    pixels.insert(pixels.end(), row, row + w);
  }
  return pixels;
}

// What the frames left equals what a frame that redraws everything leaves, pixel for pixel.
void ExpectAsAFullRedraw(HeadlessEditor& e, const char* step) {
  e.g.DrawFrame();
  const std::vector<std::uint32_t> left = PixelsOf(e);
  e.g.SetAllControlsDirty();
  e.g.DrawFrame();
  const std::vector<std::uint32_t> full = PixelsOf(e);
  const auto differing = std::inner_product(left.begin(), left.end(), full.begin(), 0, std::plus<>(),
                                            [](std::uint32_t a, std::uint32_t b) { return a != b ? 1 : 0; });
  EXPECT_EQ(differing, 0) << step;
}

// A translucent strip with a rounded outline, redrawn when asked: what a preset bar is to a popup.
class StripControl : public IControl {
 public:
  using IControl::IControl;
  void Draw(IGraphics& g) override {
    g.FillRect(IColor{255, 17, 17, 17}, mRECT);
    g.DrawRoundRect(IColor{77, 250, 250, 250}, mRECT.GetPadded(-5.76f), 5.f);
  }
};

class MenuOwner : public IControl {
 public:
  MenuOwner() : IControl({0, 0, 0, 0}) {}
  void Draw(IGraphics&) override {}
};

// Overlays stroke their frames half outside their rectangles, and may open over a control that is
// dirty in the same frame: nothing of them stays behind when they close, and each frame's pixels
// are those of a full redraw, whatever else was dirty with them.
TEST(Frame, OverlaysLeaveThePixelsOfAFullRedrawWhateverElseWasDirtyInTheirFrame) {
  const IRECT kAnchor{42.75f, 5.76f, 252.75f, 26.24f};
  for (const float scale : {1.f, 1.25f, 1.37f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    HeadlessEditor e(scale, 300, 200);
    e.g.AttachPanelBackground(IColor{255, 30, 30, 30});
    auto* strip = e.Attach(new StripControl({0.f, 0.f, 300.f, 32.f}));
    auto* owner = e.Attach(new MenuOwner);
    IPopupMenu menu;
    menu.AddItem("Keep", -1, IPopupMenu::Item::kChecked);
    menu.AddItem("other");
    e.g.DrawFrame();

    e.g.CreatePopupMenu(*owner, menu, kAnchor);
    ExpectAsAFullRedraw(e, "a popup opened");
    strip->SetDirty(false);
    e.g.OnMouseOver(100.f, 40.f, {});
    ExpectAsAFullRedraw(e, "a row hovered while the strip beneath redraws");
    e.g.OnKeyDown({"", kVK_ESCAPE, {}});
    ExpectAsAFullRedraw(e, "the popup closed after a full redraw");

    e.g.CreateTextEntry(*owner, IText(11.f, COLOR_WHITE), kAnchor.GetVShifted(30.f), "Keep");
    ExpectAsAFullRedraw(e, "a text entry opened");
    strip->SetDirty(false);
    e.g.OnKeyDown({" 2", kVK_NONE, {}});
    ExpectAsAFullRedraw(e, "text typed while the strip redraws");
    e.g.OnKeyDown({"", kVK_ESCAPE, {}});
    ExpectAsAFullRedraw(e, "the entry closed after a full redraw");
  }
}

// Arrows either side of a field, and a slanted stroke under it: what a preset bar's arrow
// buttons are to a text entry opened over its field.
class ArrowsControl : public IControl {
 public:
  ArrowsControl(const IRECT& r, float fieldLeft, float fieldRight)
      : IControl(r), mFieldLeft(fieldLeft), mFieldRight(fieldRight) {}
  void Draw(IGraphics& g) override {
    g.FillRect(IColor{255, 17, 17, 17}, mRECT);
    // Flat edges just inside the field, tips outside it.
    g.FillTriangle(IColor{255, 220, 220, 220}, mFieldLeft + 0.3f, 9.6f, mFieldLeft + 0.3f, 22.4f, mFieldLeft - 6.f, 16.f);
    g.FillTriangle(IColor{255, 220, 220, 220}, mFieldRight - 0.3f, 9.6f, mFieldRight - 0.3f, 22.4f, mFieldRight + 6.f,
                   16.f);
    g.DrawLine(IColor{200, 0, 200, 160}, mFieldLeft - 9.f, 4.f, mFieldRight + 9.f, 27.f, nullptr, 1.5f);
  }

 private:
  float mFieldLeft, mFieldRight;
};

// Cairo cuts a shape's polygon along a clip that crosses it, which moves its soft edges: a shape
// partly inside a dirty area must still come out as when it is drawn whole. A text entry opens
// over arrows and a slanted line with nothing else dirty in its frame, at scales where the edges
// of the entry's area fall inside pixels, and at several offsets of the arrows from its edges.
TEST(Frame, ShapesCutByADirtyAreaKeepThePixelsOfTheWholeShape) {
  for (const float scale : {1.f, 1.25f, 1.5f}) {
    for (const float offset : {0.f, 0.17f, 0.33f, 0.5f, 0.71f}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", arrows " << offset << " inside the field");
      HeadlessEditor e(scale, 300, 40);
      e.g.AttachPanelBackground(IColor{255, 10, 10, 10});
      const IRECT field{36.67f + offset, 10.67f, 258.5f - offset, 22.67f};
      e.Attach(new ArrowsControl({0.f, 0.f, 300.f, 32.f}, field.L, field.R));
      auto* owner = e.Attach(new MenuOwner);
      e.g.DrawFrame();
      e.g.CreateTextEntry(*owner, IText(11.f, COLOR_WHITE), field, "Keep");
      ExpectAsAFullRedraw(e, "a text entry opened over the arrows");
      e.g.OnKeyDown({"", kVK_ESCAPE, {}});
      ExpectAsAFullRedraw(e, "the entry closed");
    }
  }
}

}  // namespace
}  // namespace iplug::igraphics::test
