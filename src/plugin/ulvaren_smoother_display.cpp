// The layout's step for the Smoother display: where it sits and what it is fed.

#include "framework/igraphics/igraphics.h"
#include "src/editor/panels/smoother_display_control.h"
#include "src/plugin/ulvaren.h"

namespace {

// The plot's place in the SMOOTHER panel, between the readout row and the knobs.
constexpr iplug::igraphics::IRECT kSmootherDisplayBounds{28.0f, 144.0f, 852.0f, 360.0f};

}  // namespace

iplug::igraphics::IControl* Ulvaren::AttachSmootherDisplay(iplug::igraphics::IGraphics* graphics,
                                                           const iplug::igraphics::IColor& accent,
                                                           const iplug::igraphics::IText& fine,
                                                           const iplug::igraphics::IText& tiny) {
  if (graphics == nullptr) return nullptr;
  // The display outlives no editor, and the editor never outlives the plug-in: both callbacks
  // may hold this.
  auto analyzerReadingCallback = [this] { return GetSmootherAnalyzerReading(); };
  auto deltaViewGetter = [this] { return IsDeltaView(); };
  return graphics->AttachControl(new smoother_panel::SmootherDisplayControl(
      kSmootherDisplayBounds, kNode1Freq, accent.WithAlpha(255), fine, tiny, &mSelectedNode,
      std::move(analyzerReadingCallback), std::move(deltaViewGetter)));
}
