// The Smoother display of the real plug-in drawing a live reading: a loud 1 kHz tone in noise,
// node 4 moved onto it with its threshold at 0 dB and the Smoother at full depth, processed with
// the editor open, then drawn at the window scales and measured in pixels.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/igraphics/image_backend.h"
#include "tests/igraphics/graphics_fixture.h"
#include "tests/plugin/layout/smoother_display_editor.h"
#include "tests/support/pink_noise.h"

namespace ulvaren_local {
namespace {

using iplug::igraphics::ImageBackend;
using iplug::igraphics::test::Near;
using namespace ulvaren::plugin;

class SmootherDisplayRender : public SmootherDisplayEditor {
 protected:
  void SetUp() override {}

  IColor Probe(float x, float y) {
    const float s = ui->GetTotalScale();
    return static_cast<ImageBackend&>(ui->GetBackend()).GetPixel(int(std::floor(x * s)), int(std::floor(y * s)));
  }
  // The first design y from the plot's top down where the column at x turns light grey: the
  // analyser outline (the grid lines stay darker; the accent has little blue).
  float TopEdge(float x) {
    const float s = ui->GetTotalScale();
    const auto& image = static_cast<ImageBackend&>(ui->GetBackend());
    for (int py = int(std::ceil(kPlotT * s)); py < int(kPlotB * s); ++py) {
      const IColor c = image.GetPixel(int(std::floor(x * s)), py);
      if (c.B >= 60 && c.G >= 60) return (float(py) + 0.5f) / s;
    }
    return kPlotB;
  }
  // c drawn over an opaque base (no premultiplication: straight alpha).
  static IColor Over(const IColor& base, const IColor& c) {
    const auto mix = [&](int b, int v) { return int(std::lround(b + (v - b) * c.A / 255.0)); };
    return {255, mix(base.R, c.R), mix(base.G, c.G), mix(base.B, c.B)};
  }

  const IColor kBack{255, 15, 15, 15};
  const IColor kSpectrumFill{23, 250, 250, 250};
  const IColor kReductionFill{72, 250, 250, 250};
};

TEST_F(SmootherDisplayRender, LiveReadingAtTheWindowScales) {
  constexpr double kRate = 48000.0;
  constexpr std::size_t kFrames = 48000;
  const std::vector<float> noise = ulvaren::testing::MakePinkNoise(kFrames, 11, 0.1);
  Planar<double> input(2, std::vector<double>(kFrames));
  for (std::size_t i = 0; i < kFrames; ++i)
    input[0][i] = input[1][i] = 0.3 * std::sin(2.0 * 3.141592653589793 * 1000.0 * double(i) / kRate) + noise[i];

  for (float scale : {0.75f, 1.0f, 2.0f}) {
    Destroy();
    Make();
    OpenEditor(scale);
    Start(kRate);
    PlaceNode(3, 1000.0, 0.0);
    SetPlain(kSmootherDepth, 100.0);
    Run(input);
    ui->DrawFrame();
    char name[64];
    std::snprintf(name, sizeof name, "smoother_display_live_%g.png", double(scale));
    ASSERT_TRUE(static_cast<ImageBackend&>(ui->GetBackend()).WritePNG(iplug::igraphics::test::RenderPath(name).string()));
    const SmootherAnalyzerReading reading = plug->GetSmootherAnalyzerReading();
    ASSERT_TRUE(reading.valid);
    const std::string at = " at scale " + std::to_string(scale);

    // The accent at each handle, beside its number.
    for (int n = 0; n < 6; ++n) EXPECT_TRUE(Near(Probe(NodeX(n) - 4.5f, NodeY(n)), accent)) << "node " << n + 1 << at;

    // At 1 kHz the Smoother cuts (band 116 lies at 1002 Hz): the attenuation area hangs below the
    // 0 dB line, over the analyser area, and ends above the analyser area alone.
    const float x1k = display->Axes().FreqToX(1000.0);
    ASSERT_GT(reading.attenuation[116], 6.0f);
    const float cutBottom = kPlotZeroDbY + (kPlotB - kPlotZeroDbY) * reading.attenuation[116] / 30.0f;
    const IColor analyser = Over(kBack, kSpectrumFill);
    EXPECT_TRUE(Near(Probe(x1k, kPlotZeroDbY + 14.0f), Over(analyser, kReductionFill), 4)) << at;
    EXPECT_TRUE(Near(Probe(x1k, cutBottom + 6.0f), analyser, 4)) << at;
    // The analyser area's top edge there: the held level lies above the plot, so the edge is its top.
    EXPECT_GT(display->GetHeldSpectrum()[116], 15.0f);
    EXPECT_NEAR(TopEdge(x1k), kPlotT, 2.0f) << at;

    // Where the curve runs inside the plot and nearly level, its top edge lies within 2 px of the
    // held level, away from the nodes and the cut.
    int measured = 0;
    for (int i = 10; i < 200; ++i) {
      const auto& held = display->GetHeldSpectrum();
      if (i > 100 && i < 135) continue;
      const float y = display->Axes().DbToY(held[std::size_t(i)]);
      const float yl = display->Axes().DbToY(held[std::size_t(i) - 1]), yr = display->Axes().DbToY(held[std::size_t(i) + 1]);
      if (held[std::size_t(i)] < -24.0f || held[std::size_t(i)] > 11.0f || std::abs(yl - y) > 3.0f || std::abs(yr - y) > 3.0f)
        continue;
      EXPECT_NEAR(TopEdge(display->Axes().PointX(i)), y, 2.0f) << "band " << i << at;
      ++measured;
    }
    EXPECT_GE(measured, 10) << at;

    // The back above the curves.
    EXPECT_TRUE(Near(Probe(530.0f, 200.0f), kBack, 1)) << at;
  }
}

}  // namespace
}  // namespace ulvaren_local
