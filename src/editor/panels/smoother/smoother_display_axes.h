#pragma once
// The Smoother display's two axes: frequency on a logarithmic axis from 20 Hz at the left edge to
// 20 kHz at the right, level from +15 dB at the top to -30 dB at the bottom with 0 dB at 55 % of
// the height (the cut region below it gets more room than the excess above). The 206 display
// points are the analyser's bands, spread evenly in x.

#include <array>

#include "framework/igraphics/irect.h"
#include "src/dsp/smoother/analyzer_bands.h"

namespace smoother_panel {

inline constexpr int kDisplayPointCount = kAnalyzerBandCount;
inline constexpr double kDisplayMinHz = 20.0;
inline constexpr double kDisplayMaxHz = 20000.0;
inline constexpr double kDisplayTopDb = 15.0;
inline constexpr double kDisplayBottomDb = -30.0;
inline constexpr float kZeroDbHeightFraction = 0.55f;  // 0 dB lies this far down from the top

class DisplayAxes {
 public:
  explicit DisplayAxes(const iplug::igraphics::IRECT& bounds);

  const iplug::igraphics::IRECT& Bounds() const { return mBounds; }
  // X(f) = L + W ln(f / 20) / ln(1000).
  float FreqToX(double hz) const;
  // The level clamped to -30 .. +15 dB (the upper bound tested first), then to y.
  float DbToY(double db) const;
  // The y of 0 dB.
  float ZeroDbY() const { return mZeroY; }
  // The inverses that a drag uses: x clamped to the plot gives 20 .. 20000 Hz; y gives a level
  // on the same two scales as DbToY, not clamped.
  double XToFreq(float x) const;
  double YToDb(float y) const;

  // Display point i (0 .. 205) at 20 x 1000^(i / 205) Hz.
  float PointX(int i) const { return mPointX[static_cast<std::size_t>(i)]; }
  float PointLog2Freq(int i) const { return mPointLog2Freq[static_cast<std::size_t>(i)]; }

 private:
  iplug::igraphics::IRECT mBounds;
  float mZeroY;
  std::array<float, kDisplayPointCount> mPointX{};
  std::array<float, kDisplayPointCount> mPointLog2Freq{};
};

}  // namespace smoother_panel
