// Long graphs stroked and filled by the layer's own rasteriser: the pixels Cairo gives, up to its
// sampling, inside the clip only; paths it would not draw exactly left to Cairo.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/igraphics/coverage_rasterizer.h"
#include "tests/igraphics/graphics_fixture.h"

namespace iplug::igraphics::test {
namespace {

constexpr IColor kBack{255, 15, 15, 15};
constexpr IColor kInk{255, 230, 120, 20};
constexpr IColor kFaintInk{97, 250, 250, 250};
constexpr IColor kFaintFill{23, 250, 250, 250};

class PathControl : public IControl {
 public:
  using Painter = std::function<void(IGraphics&, const IRECT&)>;
  PathControl(const IRECT& r, Painter paint) : IControl(r), mPaint(std::move(paint)) {}
  void Draw(IGraphics& g) override { mPaint(g, mRECT); }

 private:
  Painter mPaint;
};

// A spectrum-like curve of n points across r: slow waves and some noise, with every 37th point
// a sharp peak when asked for.
std::vector<std::pair<float, float>> Curve(const IRECT& r, int n, unsigned seed, bool peaks = false,
                                           double noiseDepth = 0.2) {
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double t = double(i) / (n - 1);
    const double noise = double((seed >> 16) & 0x7fff) / 32767.0 - 0.5;
    const double peak = peaks && i % 37 == 11 ? -0.45 : 0.0;
    const double v = 0.5 + 0.25 * std::sin(9.0 * t) + noiseDepth * noise + peak;
    points.push_back({r.L + float(t) * r.W(), r.T + float(std::clamp(v, 0.02, 0.98)) * r.H()});
  }
  return points;
}

void StrokeCurve(IGraphics& g, const std::vector<std::pair<float, float>>& points, const IColor& ink, float thickness,
                 const IStrokeOptions& options = {}, const IBlend* blend = nullptr) {
  g.PathClear();
  for (const auto& [x, y] : points) g.PathLineTo(x, y);
  g.PathStroke(ink, thickness, options, blend);
}

// The curve closed down to a level line at y (or left open when close is false), filled.
void FillCurve(IGraphics& g, const std::vector<std::pair<float, float>>& points, float y, const IColor& ink,
               EFillRule rule = EFillRule::Winding, bool close = true) {
  g.PathClear();
  g.PathMoveTo(points.front().first, y);
  for (const auto& [px, py] : points) g.PathLineTo(px, py);
  g.PathLineTo(points.back().first, y);
  if (close) g.PathClose();
  IFillOptions options;
  options.mFillRule = rule;
  g.PathFill(ink, options);
}

struct PathCase {
  std::string name;
  PathControl::Painter paint;
  bool ownRasteriser = true;  // else left to Cairo
};

const IBlend kHalf(EBlend::Default, 0.5f);

std::vector<PathCase> Cases() {
  IStrokeOptions bevel;
  bevel.mJoinOption = ELineJoin::Bevel;
  IStrokeOptions lowLimit;
  lowLimit.mMiterLimit = 1.5f;
  return {
      {"spectrum outline", [](IGraphics& g, const IRECT& r) { StrokeCurve(g, Curve(r, 206, 1), kFaintInk, 1.f); }},
      {"threshold curve", [](IGraphics& g, const IRECT& r) { StrokeCurve(g, Curve(r.GetPadded(-10), 206, 2, false, 0.01), kInk, 2.f); }},
      {"few points, thick", [](IGraphics& g, const IRECT& r) { StrokeCurve(g, Curve(r, 20, 3), kInk, 4.5f); }},
      {"bevel joins", [=](IGraphics& g, const IRECT& r) { StrokeCurve(g, Curve(r, 60, 4), kInk, 3.f, bevel); }},
      {"mitres cut short", [=](IGraphics& g, const IRECT& r) { StrokeCurve(g, Curve(r, 60, 5), kInk, 3.f, lowLimit); }},
      {"half weight", [](IGraphics& g, const IRECT& r) { StrokeCurve(g, Curve(r, 120, 6), kInk, 1.5f, {}, &kHalf); }},
      {"steps and repeats",
       [](IGraphics& g, const IRECT& r) {
         // A square wave: vertical steps (x repeats), each corner point given twice.
         std::vector<std::pair<float, float>> points;
         for (int i = 0; i < 20; ++i) {
           const float x = r.L + 10.f + 12.3f * float(i);
           const float from = r.T + (i % 2 ? 45.f : 30.f), to = r.T + (i % 2 ? 30.f : 45.f);
           points.insert(points.end(), {{x, from}, {x, from}, {x, to}});
         }
         StrokeCurve(g, points, kInk, 2.f);
       }},
      {"sub-paths",
       [](IGraphics& g, const IRECT& r) {
         const auto points = Curve(r, 206, 7);
         g.PathClear();
         for (std::size_t i = 0; i < points.size(); ++i) {
           if (i % 50 == 0)
             g.PathMoveTo(points[i].first, points[i].second);
           else if (i % 50 < 30)
             g.PathLineTo(points[i].first, points[i].second);
         }
         g.PathStroke(kFaintInk, 1.2f);
       }},
      // Sharp peaks between short segments make a stroke that covers some of itself twice.
      {"sharp peaks", [](IGraphics& g, const IRECT& r) { StrokeCurve(g, Curve(r, 206, 8, true), kInk, 2.f); }, false},
      {"x going back",
       [](IGraphics& g, const IRECT& r) {
         auto points = Curve(r, 40, 9);
         std::swap(points[20], points[21]);
         StrokeCurve(g, points, kInk, 2.f);
       },
       false},
      {"a curve in it",
       [](IGraphics& g, const IRECT& r) {
         g.PathClear();
         for (const auto& [x, y] : Curve(r, 40, 10)) g.PathLineTo(x, y);
         g.PathArc(r.R - 20.f, r.MH(), 10.f, 0.f, 90.f);
         g.PathStroke(kInk, 2.f);
       },
       false},
      // Outlines reaching far past the surface: a very wide line, mitres allowed to grow long.
      {"very wide", [](IGraphics& g, const IRECT& r) { StrokeCurve(g, Curve(r, 40, 12), kInk, 140.f); }, false},
      {"long mitres",
       [](IGraphics& g, const IRECT& r) {
         IStrokeOptions longMitres;
         longMitres.mMiterLimit = 100.f;
         StrokeCurve(g, Curve(r, 40, 13), kInk, 2.f, longMitres);
       },
       false},
      {"spectrum fill", [](IGraphics& g, const IRECT& r) { FillCurve(g, Curve(r, 206, 14, true), r.B, kFaintFill); }},
      {"fill hanging from a line",
       [](IGraphics& g, const IRECT& r) {
         auto points = Curve(r, 206, 15);
         for (auto& p : points) p.second = std::max(p.second, r.MH());
         FillCurve(g, points, r.MH(), kInk);
       }},
      {"even-odd fill", [](IGraphics& g, const IRECT& r) {
         FillCurve(g, Curve(r, 206, 16), r.B, kInk, EFillRule::EvenOdd);
       }},
      {"fill left open", [](IGraphics& g, const IRECT& r) {
         FillCurve(g, Curve(r, 60, 17), r.B, kInk, EFillRule::Winding, false);
       }},
      {"fill crossing its closing edge",
       [](IGraphics& g, const IRECT& r) { FillCurve(g, Curve(r, 206, 16, true), r.MH(), kInk); },
       false},
      {"two filled sub-paths",
       [](IGraphics& g, const IRECT& r) {
         g.PathClear();
         for (float y0 : {0.f, 20.f}) {
           g.PathMoveTo(r.L, r.B);
           for (const auto& [x, y] : Curve(r, 40, 18)) g.PathLineTo(x, y + y0);
           g.PathLineTo(r.R, r.B);
           g.PathClose();
         }
         g.PathFill(kFaintFill);
       },
       false},
      {"fill going back",
       [](IGraphics& g, const IRECT& r) {
         auto points = Curve(r, 40, 19);
         std::swap(points[10], points[11]);
         FillCurve(g, points, r.B, kInk);
       },
       false},
      {"a dash",
       [](IGraphics& g, const IRECT& r) {
         IStrokeOptions dashed;
         dashed.mDash = {4.f, 2.f};
         StrokeCurve(g, Curve(r, 40, 11), kInk, 2.f, dashed);
       },
       false},
  };
}

struct Rendered {
  std::vector<IColor> pixels;
  double ink = 0.0;  // how far the pixels are from the background, all channels summed
  std::size_t ownStrokes = 0;
};

// The case drawn over a control that clips it on the right and at the bottom.
Rendered Render(const PathCase& c, float scale, bool graphStrokes) {
  HeadlessEditor e(scale, 300, 120);
  e.g.EnableGraphPaths(graphStrokes);
  e.g.AttachPanelBackground(kBack);
  e.Attach(new PathControl({10.3f, 8.f, 250.f, 100.f}, [&](IGraphics& g, const IRECT&) {
    c.paint(g, {10.3f, 8.f, 290.f, 112.f});
  }));
  e.g.DrawFrame();
  Rendered out;
  out.ownStrokes = e.g.GraphPathsDrawn();
  for (int y = 0; y < e.g.WindowHeight(); ++y) {
    for (int x = 0; x < e.g.WindowWidth(); ++x) {
      const IColor p = e.Image().GetPixel(x, y);
      out.pixels.push_back(p);
      out.ink += std::abs(p.R - kBack.R) + std::abs(p.G - kBack.G) + std::abs(p.B - kBack.B);
    }
  }
  return out;
}

TEST(GraphPaths, DrawWhatCairoDrawsUpToItsSamplingAndOnlyInsideTheClip) {
  for (float scale : {1.f, 1.37f, 2.f}) {
    for (const PathCase& c : Cases()) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << scale);
      const Rendered own = Render(c, scale, true), cairo = Render(c, scale, false);
      EXPECT_EQ(own.ownStrokes, c.ownRasteriser ? 1u : 0u);
      EXPECT_EQ(cairo.ownStrokes, 0u);
      ASSERT_GT(cairo.ink, 0.0);
      EXPECT_NEAR(own.ink / cairo.ink, 1.0, 0.005);
      // Cairo samples 15 rows a pixel, the own rasteriser takes the exact area: up to about 7 % of
      // a pixel apart at edges that are nearly level and at mitre tips.
      EXPECT_LE(LargestDifference(own.pixels, cairo.pixels), c.ownRasteriser ? 18 : 0);
    }
  }
}

// Exact areas: shapes with known coverage; an overlap counts twice in a pixel it covers partly,
// at most 1.
TEST(GraphPaths, TheRasteriserCoversTheExactArea) {
  struct Case {
    const char* name;
    std::vector<std::vector<DevicePoint>> polygons;
    std::vector<float> expected;  // 4 × 3 pixels, rows from the top
  };
  const std::vector<DevicePoint> box{{0.25, 0.5}, {2.75, 0.5}, {2.75, 2.0}, {0.25, 2.0}};
  const std::vector<Case> cases{
      {"box", {box}, {0.375, 0.5, 0.375, 0, 0.75, 1, 0.75, 0, 0, 0, 0, 0}},
      {"box drawn the other way", {{box.rbegin(), box.rend()}}, {0.375, 0.5, 0.375, 0, 0.75, 1, 0.75, 0, 0, 0, 0, 0}},
      {"box twice", {box, box}, {0.75, 1, 0.75, 0, 1, 1, 1, 0, 0, 0, 0, 0}},
      {"triangle", {{{0, 0}, {2, 0}, {0, 2}}}, {1, 0.5, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 0}},
      {"right of the pixels", {{{5, 0}, {6, 0}, {6, 3}, {5, 3}}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"rows outside", {{{0, -5}, {1, -5}, {1, 8}, {0, 8}}}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
  };
  CoverageRasterizer r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.Begin(0, 3, 0, 4);
    for (const auto& polygon : c.polygons) r.AddPolygon(polygon);
    std::vector<float> coverage(12, 0.f);
    r.Sweep([&](int y, int x0, int x1, float value) {
      for (int x = std::max(x0, 0); x < std::min(x1, 4); ++x) coverage[std::size_t(y * 4 + x)] = value;
    });
    for (std::size_t i = 0; i < coverage.size(); ++i) EXPECT_NEAR(coverage[i], c.expected[i], 1e-6) << "pixel " << i;
  }
}

}  // namespace
}  // namespace iplug::igraphics::test
