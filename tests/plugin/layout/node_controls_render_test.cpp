// The SMOOTHER panel's node chips, readouts and DELTA latch of the real plug-in drawn at the window
// scales and measured in pixels: the chips' outlines and the selected ring where the layout puts
// them, the panel between the chips, and ink in the readouts' text boxes.

#include <cmath>
#include <cstdio>
#include <string>

#include "framework/igraphics/image_backend.h"
#include "tests/igraphics/graphics_fixture.h"
#include "tests/plugin/layout/node_controls_editor.h"

namespace ulvaren_local {
namespace {

using iplug::igraphics::ImageBackend;
using iplug::igraphics::test::Near;
using ulvaren::plugin::NodeOnParam;

class NodeControlsRender : public NodeControlsEditor {
 protected:
  void SetUp() override {}

  const ImageBackend& Image() { return static_cast<ImageBackend&>(ui->GetBackend()); }
  IColor Probe(float x, float y) {
    const float s = ui->GetTotalScale();
    return Image().GetPixel(int(std::floor(x * s)), int(std::floor(y * s)));
  }
  // How much of top lies over base in pixel: a in 0..1 with pixel = base + a (top - base) in every
  // channel to within 3 levels; -1 when the pixel is no such mix.
  static double MixOf(const IColor& pixel, const IColor& base, const IColor& top) {
    const int d[3] = {top.R - base.R, top.G - base.G, top.B - base.B};
    const int p[3] = {pixel.R - base.R, pixel.G - base.G, pixel.B - base.B};
    int widest = 0;
    for (int c = 1; c < 3; ++c)
      if (std::abs(d[c]) > std::abs(d[widest])) widest = c;
    const double a = double(p[widest]) / d[widest];
    for (int c = 0; c < 3; ++c)
      if (std::abs(p[c] - a * d[c]) > 3.0) return -1.0;
    return a;
  }
  // The strongest mix of top over the panel among the device pixels of the row at y, from x0 to x1.
  double StrongestMix(float x0, float x1, float y, const IColor& top) {
    const float s = ui->GetTotalScale();
    double strongest = -1.0;
    for (int px = int(std::floor(x0 * s)); px <= int(std::floor(x1 * s)); ++px)
      strongest = std::max(strongest, MixOf(Image().GetPixel(px, int(std::floor(y * s))), kMainPanel, top));
    return strongest;
  }
  // Device pixels inside the rectangle clearly lighter than the panel: drawn text.
  int InkIn(const IRECT& r) {
    const float s = ui->GetTotalScale();
    int ink = 0;
    for (int py = int(std::ceil(r.T * s)); py < int(std::floor(r.B * s)); ++py)
      for (int px = int(std::ceil(r.L * s)); px < int(std::floor(r.R * s)); ++px)
        ink += Image().GetPixel(px, py).G >= kMainPanel.G + 40;
    return ink;
  }
};

TEST_F(NodeControlsRender, ChipsRingGapsAndReadoutsAtTheWindowScales) {
  const IColor kOpaqueWhite{255, 250, 250, 250};
  const double kFaintShare = 56.0 / 255.0;
  for (float scale : {0.75f, 1.0f, 2.0f}) {
    Destroy();
    Make();
    OpenNodeEditor(scale);
    SetPlain(NodeOnParam(1), 0.0);  // node 2 off; node 4 selected
    ui->SetAllControlsDirty();
    ui->DrawFrame();
    char name[64];
    std::snprintf(name, sizeof name, "node_controls_%g.png", double(scale));
    ASSERT_TRUE(Image().WritePNG(iplug::igraphics::test::RenderPath(name).string()));
    const std::string at = " at scale " + std::to_string(scale);
    const bool sharp = scale == 2.0f;  // a 1 px line covers whole device pixels

    const float y = kChipsBounds.MH();
    for (int k = 0; k < 6; ++k) {
      const float left = kChipsBounds.L + 50.0f * float(k);
      if (k == 3) {
        // The selected chip: its ring, 1 px out, blends into the outline below scale 2 (below).
      } else if (k != 1) {
        // Accent over the panel on the left outline (antialiased below scale 2).
        const double accentShare = StrongestMix(left - 0.5f, left + 0.5f, y, accent);
        EXPECT_GE(accentShare, sharp ? 0.98 : 0.45) << "chip " << k + 1 << at;
      } else {
        const double faint = StrongestMix(left - 0.5f, left + 0.5f, y, kOpaqueWhite);
        EXPECT_NEAR(faint, kFaintShare, sharp ? 0.02 : kFaintShare * 0.65) << "chip 2" << at;
        EXPECT_LE(faint, kFaintShare + 0.02) << "chip 2" << at;
      }
      // The panel between two chips.
      if (k < 5) {
        EXPECT_TRUE(Near(Probe(left + 47.0f, y), kMainPanel, 1)) << "gap " << k + 1 << at;
      }
    }
    // The white ring 1 px outside chip 4, none outside chip 3.
    const float left4 = kChipsBounds.L + 150.0f, left3 = kChipsBounds.L + 100.0f;
    if (sharp) {
      EXPECT_TRUE(Near(Probe(left4 - 1.0f, y), {255, 250, 250, 250}, 3)) << at;
      EXPECT_TRUE(Near(Probe(left4, y), accent, 3)) << at;
    }
    EXPECT_GE(StrongestMix(left4 - 1.5f, left4 - 1.0f, y, kOpaqueWhite), 0.4) << at;
    // Above and below the chips' row as well: the ring is not cut off at the row's edges.
    // (The ring's outer half; below scale 2 the pixel also takes some of the chip's outline.)
    for (float ringY : {kChipsBounds.T - 1.25f, kChipsBounds.B + 1.25f})
      EXPECT_GE(Probe(left4 + 22.0f, ringY).G, kMainPanel.G + 80) << ringY << at;
    EXPECT_TRUE(Near(Probe(left3 - 1.5f, y), kMainPanel, 1)) << at;

    // Ink in "CUT", in its value "0.0 dB", and in "NODE 4".
    EXPECT_GT(InkIn({kCutBounds.L, kCutBounds.T, kCutBounds.R, kCutBounds.T + 13.0f}), 8) << at;
    EXPECT_GT(InkIn({kCutBounds.L, kCutBounds.T + 14.0f, kCutBounds.R, kCutBounds.B}), 12) << at;
    EXPECT_GT(InkIn({kReadoutBounds.L, kReadoutBounds.T, kReadoutBounds.L + 50.0f, kReadoutBounds.B}), 12) << at;
    // and none between the CUT readout and the DELTA latch.
    EXPECT_EQ(InkIn({kCutBounds.R + 2.0f, kDeltaBounds.T, kDeltaBounds.L - 2.0f, kDeltaBounds.B}), 0) << at;
  }
}

}  // namespace
}  // namespace ulvaren_local
