// The preset bar rendered at window scales 0.75, 1 and 2, measured in device pixels: the bar's
// colour, the blended line along its bottom, the name field's fill and outline edges, the ink of
// the arrows inside their zones and the three bars of the menu icon.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/editor/controls/preset_bar_fixture.h"

namespace halvorsk::controls::test {
namespace {

using iplug::igraphics::test::Near;
using iplug::igraphics::test::RenderPath;

// (alpha, value) of a white-ish colour laid over the bar's 17: what a pixel shows.
int Over17(int alpha, int value) { return static_cast<int>(std::lround(17.0 + (value - 17.0) * alpha / 255.0)); }

class Rendered {
 public:
  explicit Rendered(float scale) : b(scale), s(scale) {
    b.store.names = {"Bright", "Warm"};
    b.store.current = "Warm";
    b.e.g.DrawFrame();
    const std::string file = "preset-bar-" + std::to_string(static_cast<int>(scale * 100)) + ".png";
    EXPECT_TRUE(b.e.Image().WritePNG(RenderPath(file).string()));
  }
  // The device pixel under a design point.
  IColor At(float x, float y) { return b.e.Probe(x, y); }
  IColor Device(int x, int y) { return b.e.Image().GetPixel(x, y); }
  int Brightness(int x, int y) { return Device(x, y).G; }

  BarEditor b;
  float s;
};

TEST(PresetBarRender, MeasuredAtThreeScales) {
  for (float scale : {0.75f, 1.f, 2.f}) {
    Rendered r(scale);
    const float s = scale;
    SCOPED_TRACE(scale);
    EXPECT_TRUE(Near(r.At(600, 16), IColor(255, 17, 17, 17), 1));
    // The line along the bottom: (26, 250, 250, 250) over the bar, as much as it covers the
    // device row under y 31.5 (three quarters at 0.75, where 31-32 falls on 23.25-24).
    const int lineRow = static_cast<int>(std::floor(31.5f * s));
    const float coverage = std::min(32.f * s, lineRow + 1.f) - std::max(31.f * s, static_cast<float>(lineRow));
    const int line = Over17(static_cast<int>(std::lround(26 * coverage)), 250);
    EXPECT_TRUE(Near(r.Device(static_cast<int>(600 * s), lineRow), IColor(255, line, line, line), 2));
    EXPECT_TRUE(Near(r.At(600, 29.5f), IColor(255, 17, 17, 17), 1));  // only the last pixel row
    // Inside the name field, clear of its text and outline: the field's fill.
    EXPECT_TRUE(Near(r.At(49, 10), IColor(255, 20, 20, 20), 1));

    // The outline's left and right edges: the brightest columns across the field's middle row.
    const int row = static_cast<int>(16 * s);
    auto brightestColumn = [&](float fromX, float toX) {
      int best = -1, bestValue = -1;
      for (int x = static_cast<int>(fromX * s); x <= static_cast<int>(toX * s); ++x) {
        if (r.Brightness(x, row) > bestValue) {
          bestValue = r.Brightness(x, row);
          best = x;
        }
      }
      return best + 0.5f;  // the pixel's centre
    };
    EXPECT_NEAR(brightestColumn(38.f, 47.f), 42.75f * s, 1.f);
    EXPECT_NEAR(brightestColumn(248.f, 257.f), 252.75f * s, 1.f);

    // Each arrow's ink lies inside its zone and points its way: bright at the centre and towards
    // the tip, the bar behind the flat edge.
    struct Arrow {
      ZoneSpan zone;
      float towardsTip;  // +1: the tip is to the right
    };
    for (const Arrow& a : {Arrow{kPrevSpan, -1.f}, Arrow{kNextSpan, +1.f}}) {
      const float cx = Mid(a.zone), w = a.zone.r - a.zone.l;
      EXPECT_GT(r.At(cx, 16).G, 200) << cx;
      EXPECT_GT(r.At(cx + a.towardsTip * 0.12f * w, 16).G, 150) << cx;
      EXPECT_TRUE(Near(r.At(cx - a.towardsTip * 0.35f * w, 16), IColor(255, 17, 17, 17), 2)) << cx;
      // Scanned from 4 pixels beyond the zone's outer side (the name field's outline lies at its
      // inner side) and above and below it.
      const float fromX = a.towardsTip < 0.f ? a.zone.l - 4.f : a.zone.l;
      const float toX = a.towardsTip < 0.f ? a.zone.r : a.zone.r + 4.f;
      int ink = 0, inkOutside = 0;
      for (int y = 0; y < static_cast<int>(32 * s); ++y) {
        for (int x = static_cast<int>(std::ceil(fromX * s)); x < static_cast<int>(toX * s); ++x) {
          if (r.Brightness(x, y) <= 60) continue;
          const float dx = (x + 0.5f) / s, dy = (y + 0.5f) / s;
          const bool inside = dx >= a.zone.l && dx < a.zone.r && dy >= kZoneTop && dy < kZoneBottom;
          (inside ? ink : inkOutside) += 1;
        }
      }
      EXPECT_GT(ink, 0) << cx;
      EXPECT_EQ(inkOutside, 0) << cx;
    }

    // The menu icon's three bars, dim, at cy - 0.21 h, cy and cy + 0.21 h; dark between them.
    const float h = 20.48f, cy = 16.f, mx = Mid(kMenuSpan);
    const int bar = Over17(107, 250);
    for (float y : {cy - 0.21f * h, cy, cy + 0.21f * h}) { EXPECT_GT(r.At(mx, y).G, (17 + bar) / 2) << y; }
    for (float y : {cy - 0.105f * h, cy + 0.105f * h, cy - 0.33f * h, cy + 0.33f * h})
      EXPECT_TRUE(Near(r.At(mx, y), IColor(255, 17, 17, 17), 2)) << y;
  }
}

}  // namespace
}  // namespace halvorsk::controls::test
