/*
 * Builds one picture of the Smoother plot per frame and draws it. TakeFrame fills mFrame with the
 * reading (cuts mended), the DELTA flag, the moved peak hold, every node's parameter values, the
 * selection and the popup. Draw uses that picture, taking one itself when no OnFrame came first,
 * then copies it to mDrawn so IsPictureUnchanged can compare the next frame against it. The back
 * and grid go through the static layer mBackAndGrid, while the curves, nodes and popup are drawn
 * again on each Draw.
 */
#include "src/editor/panels/smoother/smoother_display_control.h"

#include <cmath>

#include "framework/igraphics/igraphics.h"

namespace smoother_panel {
namespace {

using iplug::igraphics::IGraphics;

// Shared by the back's fill and GetOpaqueBounds, which leaves out this many rows at the top and at
// the bottom.
constexpr float kBackCornerRadius = 3.0f;

// Attenuation is a cut in dB, never negative; what is not a number counts as no cut. (The hand-off
// delivers finite values; only a test's reading function makes others.)
float AsCutDb(float db) { return db > 0.0f ? db : 0.0f; }

// A negative cut or a NaN becomes 0, because every comparison with NaN is false: -0.3 gives 0 and
// 2.5 stays 2.5.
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

void SmootherDisplayControl::TakeFrame() {
  SmootherDisplayPicture& p = mFrame;
  p.bounds = mRECT;
  // Without a reading function the picture gets a default reading.
  p.reading = WithCutsMended(mReadingFunc ? mReadingFunc() : SmootherAnalyzerReading{});
  // The DELTA getter is asked only when there is something to show in that view.
  p.delta = p.reading.valid && mDeltaViewFunc && mDeltaViewFunc();
  // Each call moves the peak hold one step, so the frame must be taken only once; mFrameTaken
  // keeps a Draw from taking it a second time.
  mHeldSpectrum.Update(p.reading);
  p.held = mHeldSpectrum.Levels();
  for (int n = 0; n < kNodeCount; ++n) {
    auto& values = p.nodes[static_cast<std::size_t>(n)];
    for (int field = 0; field < kNodeFieldCount; ++field)
      values[static_cast<std::size_t>(field)] = GetNodeParamValue(n, field);
    // Depth goes in the extra last slot of each node's row.
    values[kNodeFieldCount] = ParamValue(NodeDepthParam(n));
  }
  p.selectedNode = GetSelectedNode();
  p.popupNode = mPopupNode;
  mFrameTaken = true;
}

iplug::igraphics::IRECT SmootherDisplayControl::GetOpaqueBounds() const {
  // With T = 0 and B = 100 the opaque part runs from 3 to 97.
  return {mRECT.L, mRECT.T + kBackCornerRadius, mRECT.R, mRECT.B - kBackCornerRadius};
}

// Before the first Draw nothing counts as unchanged.
bool SmootherDisplayControl::IsPictureUnchanged() { return mHasDrawn && mFrame == mDrawn; }

void SmootherDisplayControl::Draw(IGraphics& g) {
  // A Draw that comes without an OnFrame takes its own frame; clearing the flag makes the next
  // such Draw take a fresh one.
  if (!mFrameTaken) TakeFrame();
  mFrameTaken = false;
  const SmootherAnalyzerReading& reading = mFrame.reading;

  g.DrawStaticLayer(mBackAndGrid, mRECT, [this, &g] {
    g.FillRoundRect(mBackColor, mRECT, kBackCornerRadius);
    DrawGrid(g);
  });
  // An invalid reading skips only the analyser and the attenuation; the threshold curve and the
  // nodes are still drawn.
  if (reading.valid) {
    DrawSpectrumCurve(g, reading, mFrame.delta);
    DrawReductionCurve(g, reading);
  }
  DrawThresholdCurve(g);
  DrawNodes(g);
  if (mPopupNode >= 0) DrawNodePopup(g);
  // This is what IsPictureUnchanged compares the next frame with.
  mDrawn = mFrame;
  mHasDrawn = true;
}

}  // namespace smoother_panel
