#pragma once
// What the two Limiter meters share: a vertical bar with its track and hold colours, the level's
// place on it, and the boxes of the label and the value text under it. Design pixels.

#include <algorithm>
#include <cmath>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/irect.h"
#include "src/editor/styles/editor_colors.h"

namespace halvorsk::controls::limiter_panel {

// The empty bar, a faint white; the held peak, white.
inline constexpr iplug::igraphics::IColor kMeterTrackColor = editor_styles::kDivider;
inline constexpr iplug::igraphics::IColor kMeterHoldColor = editor_styles::kWhite;

// The y of a fraction of the bar's height from its top, the fraction clamped to 0..1 (a fraction
// that is not a number sits at the bottom, where the meters show their floor).
inline float BarY(const iplug::igraphics::IRECT& bar, float fraction) {
  const float f = std::isnan(fraction) ? 1.0f : std::clamp(fraction, 0.0f, 1.0f);
  return bar.T + bar.H() * f;
}

// The label ("GR", "OUT") in the 12 pixels from 4 below the bar.
inline iplug::igraphics::IRECT BarLabelRect(const iplug::igraphics::IRECT& bar) {
  constexpr float kHalfWidth = 20.0f;
  return {bar.MW() - kHalfWidth, bar.B + 4.0f, bar.MW() + kHalfWidth, bar.B + 16.0f};
}

// The value text in the 12 pixels under the label, halfWidth either side of the bar's centre.
inline iplug::igraphics::IRECT BarValueRect(const iplug::igraphics::IRECT& bar, float halfWidth) {
  return {bar.MW() - halfWidth, bar.B + 17.0f, bar.MW() + halfWidth, bar.B + 29.0f};
}

}  // namespace halvorsk::controls::limiter_panel
