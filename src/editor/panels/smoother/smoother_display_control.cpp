#include "src/editor/panels/smoother/smoother_display_control.h"

#include <cmath>

#include "framework/igraphics/igraphics.h"

namespace smoother_panel {
namespace {

using iplug::igraphics::IGraphics;

constexpr float kBackCornerRadius = 3.0f;

// Attenuation is a cut in dB, never negative; what is not a number counts as no cut. (The hand-off
// delivers finite values; only a test's reading function makes others.)
float AsCutDb(float db) { return db > 0.0f ? db : 0.0f; }

SmootherAnalyzerReading WithCutsMended(SmootherAnalyzerReading reading) {
  for (float& a : reading.attenuation) a = AsCutDb(a);
  reading.maxAttenuation = AsCutDb(reading.maxAttenuation);
  return reading;
}

}  // namespace

SmootherDisplayControl::SmootherDisplayControl(const iplug::igraphics::IRECT& bounds, int paramBase,
                                               const iplug::igraphics::IColor& accent,
                                               const iplug::igraphics::IText& gridText,
                                               const iplug::igraphics::IText& nodeText, int* selectedNode,
                                               ReadingFunction readingFunc, DeltaViewFunction deltaFunc,
                                               halvorsk::platform::MonotonicClock clock)
    : NodeControl(bounds, paramBase, selectedNode),
      mAxes(bounds),
      mAccentColor(accent),
      mGridText(gridText),
      mNodeText(nodeText),
      mReadingFunc(std::move(readingFunc)),
      mDeltaViewFunc(std::move(deltaFunc)),
      mHeldSpectrum(std::move(clock)) {}

SmootherDisplayControl::~SmootherDisplayControl() { EndNodeDrag(); }

void SmootherDisplayControl::Draw(IGraphics& g) {
  const SmootherAnalyzerReading reading = WithCutsMended(mReadingFunc ? mReadingFunc() : SmootherAnalyzerReading{});
  // The DELTA getter is asked only when there is something to show in that view.
  const bool delta = reading.valid && mDeltaViewFunc && mDeltaViewFunc();
  mHeldSpectrum.Update(reading);

  g.FillRoundRect(mBackColor, mRECT, kBackCornerRadius);
  DrawGrid(g);
  if (reading.valid) {
    DrawSpectrumCurve(g, reading, delta);
    DrawReductionCurve(g, reading);
  }
  DrawThresholdCurve(g);
  DrawNodes(g);
  if (mPopupNode >= 0) DrawNodePopup(g);
}

}  // namespace smoother_panel
