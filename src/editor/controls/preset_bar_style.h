#pragma once
// The look of the preset bar. A default-made record is the bar as the editor lays it out across
// the top of its window (kPresetBarRect), so the layout passes PresetBarStyle{} as it stands.

#include <string>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/itext.h"
#include "src/editor/styles/editor_styles.h"

namespace halvorsk::controls {

using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

// Where the editor puts the bar: the strip across the top of the 880 x 628 window.
inline constexpr IRECT kPresetBarRect{0.f, 0.f, 880.f, 32.f};

// All texts of the bar: the name, the button labels, and the name entry in its own colours.
inline IText PresetBarTextStyle() { return editor_styles::Entry(11.f, iplug::igraphics::EAlign::Center); }

struct PresetBarStyle {
  IColor fillColor = editor_styles::kMainPanelColor;      // the name field and the buttons
  IColor outlineColor = editor_styles::kStatusColor;      // their outlines
  IColor textColor = editor_styles::kWhite;               // the name, enabled labels and arrows, the hovered menu icon
  IColor dimTextColor = editor_styles::kDim;              // "no preset", disabled labels and arrows, the menu icon
  IColor hoverColor = editor_styles::kPresetHoverColor;   // laid over a hovered zone
  IColor dangerColor = editor_styles::kAmber;             // outline and label of the armed Delete button
  IText text = PresetBarTextStyle();
  // Size factor of the name field's preferred width and of the name entry's minimum width.
  float scale = 1.f;
  // A title; the bar draws none (the editor passes none).
  std::string title;
  IColor barColor = editor_styles::kPresetBarColor;    // behind the whole bar
  IColor lineColor = editor_styles::kPresetLineColor;  // the 1-pixel line along the bar's bottom edge
  float leftInset = 28.f;   // before the first zone
  float rightInset = 28.f;  // after the menu button
};

}  // namespace halvorsk::controls
