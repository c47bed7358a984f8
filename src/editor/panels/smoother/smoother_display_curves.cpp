// The Smoother display's three curves: the analyser area (held, or in DELTA view the removed
// part), the attenuation hanging from 0 dB, and the threshold the nodes imply.

#include <algorithm>
#include <cmath>

#include "framework/igraphics/igraphics.h"
#include "src/dsp/smoother/smoother_node_shape.h"
#include "src/editor/panels/smoother/smoother_display_control.h"

namespace smoother_panel {
namespace {

using iplug::igraphics::IGraphics;

constexpr float kSpectrumLineThickness = 1.0f;
constexpr float kReductionLineThickness = 1.2f;
constexpr float kThresholdLineThickness = 2.0f;
// Below this the attenuation is not worth drawing (no area at all, no outline where it is smaller).
constexpr float kVisibleCutDb = 0.05f;
// The removed part's share of a band is floored here (-100 dB): no cut puts it on the bottom edge.
constexpr double kMinRemovedShare = 1e-5;

// The level of what the Smoother takes away from a band held at levelDb while it cuts cutDb: the
// band times 1 - gain, with the gain 10^(-cut / 20).
double RemovedPartDb(double levelDb, double cutDb) {
  return levelDb + 20.0 * std::log10(std::max(1.0 - std::pow(10.0, -cutDb / 20.0), kMinRemovedShare));
}

}  // namespace

void SmootherDisplayControl::DrawSpectrumCurve(IGraphics& g, const SmootherAnalyzerReading& reading, bool delta) {
  const auto& held = mHeldSpectrum.Levels();
  std::array<float, kDisplayPointCount> y;
  for (int i = 0; i < kDisplayPointCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    y[k] = mAxes.DbToY(delta ? RemovedPartDb(held[k], reading.attenuation[k]) : held[k]);
  }

  g.PathClear();
  g.PathMoveTo(mRECT.L, mRECT.B);
  for (int i = 0; i < kDisplayPointCount; ++i) g.PathLineTo(mAxes.PointX(i), y[static_cast<std::size_t>(i)]);
  g.PathLineTo(mRECT.R, mRECT.B);
  g.PathClose();
  g.PathFill(delta ? mDeltaFillColor : mSpectrumFillColor);

  g.PathClear();
  g.PathMoveTo(mAxes.PointX(0), y[0]);
  for (int i = 1; i < kDisplayPointCount; ++i) g.PathLineTo(mAxes.PointX(i), y[static_cast<std::size_t>(i)]);
  g.PathStroke(mSpectrumLineColor, kSpectrumLineThickness);
}

void SmootherDisplayControl::DrawReductionCurve(IGraphics& g, const SmootherAnalyzerReading& reading) {
  if (reading.maxAttenuation < kVisibleCutDb) return;
  const auto& a = reading.attenuation;
  std::array<float, kDisplayPointCount> y;
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = mAxes.DbToY(-double(a[i]));

  const float zeroY = mAxes.DbToY(0.0);
  g.PathClear();
  g.PathMoveTo(mRECT.L, zeroY);
  for (int i = 0; i < kDisplayPointCount; ++i) g.PathLineTo(mAxes.PointX(i), y[static_cast<std::size_t>(i)]);
  g.PathLineTo(mRECT.R, zeroY);
  g.PathClose();
  g.PathFill(mReductionFillColor);

  // The outline covers each stretch of a visible cut and one point either side, one sub-path each.
  g.PathClear();
  bool previousMarked = false;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const bool marked = a[i] >= kVisibleCutDb || (i + 1 < y.size() && a[i + 1] >= kVisibleCutDb) ||
                        (i > 0 && a[i - 1] >= kVisibleCutDb);
    if (marked) {
      const float x = mAxes.PointX(static_cast<int>(i));
      if (previousMarked) {
        g.PathLineTo(x, y[i]);
      } else {
        g.PathMoveTo(x, y[i]);
      }
    }
    previousMarked = marked;
  }
  g.PathStroke(mReductionLineColor, kReductionLineThickness);
}

void SmootherDisplayControl::DrawThresholdCurve(IGraphics& g) {
  SmootherNodeShape active[kNodeCount];
  int count = 0;
  for (const SmootherNode& node : GetNodes()) {
    const SmootherNodeShape shape = ShapeOfNode(node);
    if (shape.active) active[count++] = shape;
  }

  g.PathClear();
  for (int i = 0; i < kDisplayPointCount; ++i) {
    const float l = mAxes.PointLog2Freq(i);
    float sumPullDb = 0.0f;
    for (int n = 0; n < count; ++n) sumPullDb = sumPullDb + NodeWeight(l, active[n].log2Hz, active[n].q) * active[n].pullDb;
    const float y = mAxes.DbToY(ThresholdFromPull(sumPullDb));
    if (i == 0) {
      g.PathMoveTo(mAxes.PointX(i), y);
    } else {
      g.PathLineTo(mAxes.PointX(i), y);
    }
  }
  g.PathStroke(mAccentColor, kThresholdLineThickness);
}

}  // namespace smoother_panel
