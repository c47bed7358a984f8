// The generic controls measured in pixels at window scales 0.75, 1 and 2: the mode switch's
// segments and gaps, the pill's dot, the knob's ring over a panel. Renders land in renders/.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "framework/igraphics/stock_controls.h"
#include "src/editor/controls/pill_toggle_control.h"
#include "src/editor/controls/ring_knob_control.h"
#include "src/editor/panels/width/width_mode_switch.h"
#include "tests/editor/controls_test_support.h"

namespace halvorsk::controls::test {
namespace {

using iplug::igraphics::test::Near;
using iplug::igraphics::test::RenderPath;

constexpr IColor kPanel{255, 30, 30, 34};
constexpr IColor kAccent{255, 0, 200, 160};
const IText kStyle(11.f, IColor(255, 250, 250, 250), "Roboto-Regular");
constexpr float kScales[] = {0.75f, 1.f, 2.f};

std::string Name(const char* what, float scale) {
  return std::string(what) + "_" + std::to_string(int(scale * 100)) + ".png";
}

TEST(GenericControlsGeometry, ModeSwitchColumnShowsSegmentsOf26AndGapsOf6) {
  // Each selected segment is filled, so a scan down the centre column finds its run of ink: the
  // segment and the half of its 1 px outline that lies outside it, within the switch's bounds.
  const IRECT bounds{100, 100, 160, 190};
  constexpr float kSegmentTops[] = {100.f, 132.f, 164.f};  // 26 px segments, 6 px gaps
  constexpr float kSegment = 26.f;
  constexpr float kOutlineOutside = 0.5f;
  for (float s : kScales) {
    float top[3] = {}, bottom[3] = {};
    for (int selected = 0; selected < 3; ++selected) {
      HeadlessEditor e(s);
      e.g.AttachPanelBackground(kPanel);
      auto* modes = e.Attach(new width_panel::ModeSwitchControl(bounds, 1, kStyle, kAccent));
      modes->SetValue(0.5 * selected);
      e.g.DrawFrame();
      if (selected == 1) e.Image().WritePNG(RenderPath(Name("mode_switch", s)).string());
      const int x = int(std::floor(bounds.MW() * s));
      const int centre = int((kSegmentTops[selected] + 0.5f * kSegment) * s);
      auto ink = [&](int y) { return !Near(e.Image().GetPixel(x, y), kPanel, 6); };
      int y0 = centre, y1 = centre;
      while (ink(y0 - 1)) --y0;
      while (ink(y1 + 1)) ++y1;
      top[selected] = float(y0) / s;
      bottom[selected] = float(y1 + 1) / s;
    }
    for (int i = 0; i < 3; ++i) {
      const float expectedTop = std::max(kSegmentTops[i] - kOutlineOutside, bounds.T);
      const float expectedBottom = std::min(kSegmentTops[i] + kSegment + kOutlineOutside, bounds.B);
      EXPECT_NEAR(top[i] * s, expectedTop * s, 1.f) << "scale " << s << " segment " << i;
      EXPECT_NEAR(bottom[i] * s, expectedBottom * s, 1.f) << "scale " << s << " segment " << i;
    }
    // The same without the outline's outer halves: the design's 26 / 6 / 26 / 6 / 26.
    std::printf("scale %.2f: %.1f / %.1f / %.1f / %.1f / %.1f design px\n", s, bottom[0] - top[0] - kOutlineOutside,
                top[1] - bottom[0] + 2 * kOutlineOutside, bottom[1] - top[1] - 2 * kOutlineOutside,
                top[2] - bottom[1] + 2 * kOutlineOutside, bottom[2] - top[2] - kOutlineOutside);
  }
}

TEST(GenericControlsGeometry, PillDotShowsTheAccentWithTheBackJustLeftOfIt) {
  // Height 20: the dot's left edge x0 = 100 + 0.6 x 10 = 106, its centre at (108.5, 110).
  for (float s : kScales) {
    HeadlessEditor e(s);
    e.g.AttachPanelBackground(kPanel);
    auto* pill = e.Attach(new PillToggleControl({100, 100, 180, 120}, 0, "OFF", "ON", kStyle, 1.f, kAccent, false));
    pill->SetValue(1.0);
    e.g.DrawFrame();
    e.Image().WritePNG(RenderPath(Name("pill_on", s)).string());
    EXPECT_TRUE(Near(e.Probe(108.5f, 110.f), kAccent)) << "scale " << s;
    const int justLeft = int(std::floor(106.f * s)) - 1;
    EXPECT_TRUE(Near(e.Image().GetPixel(justLeft, int(110.f * s)), IColor(255, 20, 20, 20))) << "scale " << s;
  }
}

TEST(GenericControlsGeometry, KnobRingShowsOverThePanelAtTheTopOfTheTrack) {
  constexpr IColor kRing{36, 250, 250, 250};
  // The ring's colour at its alpha over the panel, channel by channel.
  auto over = [](int ring, int panel) { return int(std::lround(panel + (ring - panel) * 36.0 / 255.0)); };
  const IColor expected{255, over(250, kPanel.R), over(250, kPanel.G), over(250, kPanel.B)};
  const IVStyle style = DEFAULT_STYLE.WithShowLabel(false).WithShowValue(false).WithDrawShadows(false)
                            .WithDrawFrame(false).WithColor(kFG, IColor(255, 19, 19, 19)).WithColor(kX1, kAccent);
  for (float s : kScales) {
    HeadlessEditor e(s);
    e.g.AttachPanelBackground(kPanel);
    e.Attach(new RingKnobControl({100, 100, 160, 160}, 0, "", style, false, false, -135.f, 135.f, -135.f,
                                 EDirection::Vertical, 4.0, 2.f, kRing));
    e.g.DrawFrame();
    e.Image().WritePNG(RenderPath(Name("ring_knob_zero", s)).string());
    // Value 0: no value arc. The track lies 0..2 px inside the top of the 60 px square.
    EXPECT_TRUE(Near(e.Probe(130.f, 101.f), expected)) << "scale " << s;
    EXPECT_TRUE(Near(e.Probe(130.f, 98.f), kPanel)) << "scale " << s;
  }
}

}  // namespace
}  // namespace halvorsk::controls::test
