// The graph route's painting: a shape inside one clip rectangle is swept straight into 8-bit masks
// and long runs; it must give, to the bit, what blending each pixel alone at its coverage gives,
// and what the same area clipped as two rectangles (stretch by stretch) gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "framework/igraphics/coverage_composite.h"
#include "framework/igraphics/coverage_paint.h"
#include "framework/igraphics/coverage_rasterizer.h"
#include "framework/igraphics/graph_stroke.h"

namespace iplug::igraphics::test {
namespace {

constexpr int kWidth = 203;
constexpr int kHeight = 61;

// Premultiplied pixels of every kind: opaque, translucent, empty.
std::vector<std::uint32_t> Background(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
  for (std::uint32_t& p : pixels) {
    const std::uint32_t kind = random() % 4;
    const std::uint32_t a = kind == 0 ? 255u : kind == 1 ? 0u : random() % 256;
    const auto channel = [&] { return a == 0 ? 0u : std::uint32_t(random() % (a + 1)); };
    p = a << 24 | channel() << 16 | channel() << 8 | channel();
  }
  return pixels;
}

// A spectrum-like graph across the image, steep and shallow in turn, reaching past its sides;
// rough, with noise and a sharp peak every 41 points, or smooth enough for a wide stroke.
std::vector<DevicePoint> Graph(bool rough = true) {
  std::vector<DevicePoint> graph;
  std::mt19937 random(7);
  for (int i = 0; i < 160; ++i) {
    const double x = -6.0 + i * (kWidth + 12.0) / 159.0;
    const double wave = 0.5 + 0.3 * std::sin(i * 0.11) + (rough ? 0.15 : 0.01) * (double(random() % 1000) / 1000.0 - 0.5);
    graph.push_back({i % 23 == 0 ? std::round(x) : x, (rough && i % 41 == 5 ? 0.05 : wave) * kHeight});
  }
  return graph;
}

std::vector<DevicePoint> FilledToFoot(std::vector<DevicePoint> graph, double foot) {
  graph.insert(graph.begin(), {graph.front().x, foot});
  graph.push_back({graph.back().x, foot});
  return graph;
}

std::vector<DevicePoint> Stroked(const std::vector<DevicePoint>& graph, double halfWidth) {
  std::vector<DevicePoint> outline;
  EXPECT_TRUE(AppendGraphStrokeOutline(graph, GraphStroke{halfWidth, 10.0, true}, outline));
  return outline;
}

struct ShapeCase {
  std::string name;
  std::vector<DevicePoint> polygon;
};

std::vector<ShapeCase> Shapes() {
  return {
      {"graph filled to the foot", FilledToFoot(Graph(), kHeight + 3.0)},
      {"graph filled to a level inside", FilledToFoot(Graph(), 0.37 * kHeight)},
      {"graph stroked 1 px", Stroked(Graph(), 0.5)},
      {"graph stroked 2.4 px", Stroked(Graph(false), 1.2)},
      {"box with fractional edges", {{3.25, 2.5}, {150.75, 2.5}, {150.75, 40.125}, {3.25, 40.125}}},
      {"box over everything", {{-5, -5}, {kWidth + 5.0, -5}, {kWidth + 5.0, kHeight + 5.0}, {-5, kHeight + 5.0}}},
      {"sliver", {{40.2, -2}, {40.6, -2}, {41.1, kHeight + 2.0}, {40.7, kHeight + 2.0}}},
  };
}

// Colours premultiplied as the painter hands them on: opaque, translucent, faint, nothing.
constexpr std::uint32_t kColours[] = {0xffe67814u, 0x61606060u, 0x17171717u, 0xc0102030u, 0x00000000u};

// The area painted in each case, inside the image and crossing its edges.
constexpr PixelRect kAreas[] = {{0, 0, kWidth, kHeight}, {17, 5, 190, 58}, {-10, -10, 64, 30}};

// What blending each covered pixel alone gives, from the rasteriser's coverage stretches.
std::vector<std::uint32_t> BlendedPixelByPixel(const ShapeCase& shape, std::uint32_t colour, const PixelRect& area,
                                               std::vector<std::uint32_t> pixels) {
  CoverageRasterizer r;
  r.Begin(std::max(area.top, 0), std::min(area.bottom, kHeight), std::max(area.left, 0), std::min(area.right, kWidth));
  r.AddPolygon(shape.polygon);
  r.Sweep([&](int y, int x0, int x1, float coverage) {
    const auto mask = std::uint32_t(coverage * 255.f + 0.5f);
    for (int x = x0; x < x1; ++x) CompositeRun(WeightedColour(colour, mask), &pixels[std::size_t(y * kWidth + x)], 1);
  });
  return pixels;
}

std::vector<std::uint32_t> Painted(const ShapeCase& shape, std::uint32_t colour, const PixelRect& area,
                                   const std::vector<PixelRect>& clip, std::vector<std::uint32_t> pixels) {
  CoverageRasterizer r;
  r.Begin(std::max(area.top, 0), std::min(area.bottom, kHeight), std::max(area.left, 0), std::min(area.right, kWidth));
  r.AddPolygon(shape.polygon);
  std::vector<std::uint8_t> masks;
  PaintCoverage(r, colour, ImagePixels{pixels.data(), kWidth, kHeight, kWidth}, clip, masks);
  for (std::uint8_t m : masks) EXPECT_EQ(m, 0) << "the row of masks is left at 0";
  return pixels;
}

TEST(CoveragePaint, OneClipRectangleGivesThePixelsOfBlendingEachPixelAlone) {
  const std::vector<std::uint32_t> background = Background(3);
  for (const ShapeCase& shape : Shapes()) {
    for (std::uint32_t colour : kColours) {
      for (const PixelRect& area : kAreas) {
        SCOPED_TRACE(shape.name + ", colour " + std::to_string(colour) + ", area from (" + std::to_string(area.left) +
                     ", " + std::to_string(area.top) + ")");
        const std::vector<std::uint32_t> expected = BlendedPixelByPixel(shape, colour, area, background);
        if (colour >> 24 != 0) {
          EXPECT_TRUE(expected != background) << "the case paints something";
        }
        const int split = (std::max(area.top, 0) + std::min(area.bottom, kHeight)) / 2;
        const std::vector<PixelRect> oneRectangle{area};
        const std::vector<PixelRect> twoRectangles{{area.left, area.top, area.right, split},
                                                   {area.left, split, area.right, area.bottom}};
        std::size_t differing = 0;
        const std::vector<std::uint32_t> swept = Painted(shape, colour, area, oneRectangle, background);
        const std::vector<std::uint32_t> stretched = Painted(shape, colour, area, twoRectangles, background);
        for (std::size_t i = 0; i < expected.size(); ++i) differing += swept[i] != expected[i];
        EXPECT_EQ(differing, 0u) << "one rectangle";
        differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) differing += stretched[i] != expected[i];
        EXPECT_EQ(differing, 0u) << "two rectangles";
      }
    }
  }
}

}  // namespace
}  // namespace iplug::igraphics::test
