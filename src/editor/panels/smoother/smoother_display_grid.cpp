// The Smoother display's grid: eight frequency lines and nine level lines, each on a pixel centre,
// with their labels along the bottom and the left edge.

#include <cmath>

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/smoother/smoother_display_control.h"

namespace smoother_panel {
namespace {

struct GridLine {
  double value;  // Hz or dB
  const char* label;
};

constexpr GridLine kFreqLines[] = {{50, "50"},   {100, "100"},  {200, "200"},  {500, "500"},
                                   {1000, "1k"}, {2000, "2k"},  {5000, "5k"},  {10000, "10k"}};
// No line at the plot's edges (+15, -30 dB); negative labels take the minus sign U+2212.
constexpr GridLine kLevelLines[] = {{12, "+12"}, {9, "+9"}, {6, "+6"}, {3, "+3"}, {0, "0"},
                                    {-6, "\xE2\x88\x92" "6"}, {-12, "\xE2\x88\x92" "12"},
                                    {-18, "\xE2\x88\x92" "18"}, {-24, "\xE2\x88\x92" "24"}};

// The centre of the pixel the coordinate falls in, so a 1 px line is sharp.
float OnPixelCentre(float v) { return std::round(v) + 0.5f; }

}  // namespace

void SmootherDisplayControl::DrawGrid(iplug::igraphics::IGraphics& g) {
  const iplug::igraphics::IRECT& r = mRECT;
  for (const GridLine& line : kFreqLines) {
    const float x = OnPixelCentre(mAxes.FreqToX(line.value));
    g.DrawLine(mFreqLineColor, x, r.T, x, r.B, nullptr, 1.0f);
    g.DrawText(mGridText, line.label, {x + 3.0f, r.B - 15.0f, x + 40.0f, r.B - 4.0f});
  }
  for (const GridLine& line : kLevelLines) {
    const float y = OnPixelCentre(mAxes.DbToY(line.value));
    g.DrawLine(line.value == 0.0 ? mZeroDbLineColor : mDbLineColor, r.L, y, r.R, y, nullptr, 1.0f);
    g.DrawText(mGridText, line.label, {r.L + 4.0f, y - 13.0f, r.L + 40.0f, y - 2.0f});
  }
}

}  // namespace smoother_panel
