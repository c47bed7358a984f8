/*
 * Maps between frequency or level and pixels within bounds that are fixed at construction. Each
 * display point's x and log2 frequency are computed once in the constructor, so a new size needs a
 * new DisplayAxes.
 */
#include "src/editor/panels/smoother/smoother_display_axes.h"

#include <algorithm>
#include <cmath>

namespace smoother_panel {
namespace {

const double kDecades = std::log(kDisplayMaxHz / kDisplayMinHz);  // ln(1000): the axis spans three decades

double PointFreq(int i) {
  // Point i lies at 20·1000^(i/205) Hz, so point 0 is 20 Hz and point 205 is 20000 Hz.
  return kDisplayMinHz * std::pow(kDisplayMaxHz / kDisplayMinHz, double(i) / double(kDisplayPointCount - 1));
}

}  // namespace

DisplayAxes::DisplayAxes(const iplug::igraphics::IRECT& bounds)
    : mBounds(bounds), mZeroY(bounds.T + kZeroDbHeightFraction * bounds.H()) {
  for (int i = 0; i < kDisplayPointCount; ++i) {
    const double hz = PointFreq(i);
    mPointX[static_cast<std::size_t>(i)] = FreqToX(hz);
    mPointLog2Freq[static_cast<std::size_t>(i)] = static_cast<float>(std::log2(hz));
  }
}

float DisplayAxes::FreqToX(double hz) const {
  return static_cast<float>(mBounds.L + mBounds.W() * (std::log(hz / kDisplayMinHz) / kDecades));
}

float DisplayAxes::DbToY(double db) const {
  const double d = db > kDisplayTopDb ? kDisplayTopDb : (db < kDisplayBottomDb ? kDisplayBottomDb : db);
  const double z = mZeroY;
  // Each side of 0 dB has its own scale. With T = 0 and a height of 100, zero sits at 55: +7.5 dB
  // maps to 27.5, and -15 dB maps to 55 + 45·0.5 = 77.5.
  if (d >= 0.0) return static_cast<float>(z - (z - mBounds.T) * d / kDisplayTopDb);
  return static_cast<float>(z - (mBounds.B - z) * d / -kDisplayBottomDb);
}

double DisplayAxes::XToFreq(float x) const {
  // Both x and t are clamped, so a drag outside the plot stays within 20 to 20000 Hz.
  const double t = std::clamp(double(x - mBounds.L) / mBounds.W(), 0.0, 1.0);
  return kDisplayMinHz * std::pow(kDisplayMaxHz / kDisplayMinHz, t);
}

double DisplayAxes::YToDb(float y) const {
  const double z = mZeroY;
  // There is no clamp here. A y above the top gives more than +15 dB, and a y below the bottom
  // gives less than -30 dB.
  if (z >= y) return (z - y) / (z - mBounds.T) * kDisplayTopDb;
  return (y - z) / (mBounds.B - z) * kDisplayBottomDb;
}

}  // namespace smoother_panel
