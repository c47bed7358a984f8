#pragma once
// The look of the preset bar. A default-made record is the bar as the editor lays it out across
// the top of its window (kPresetBarRect), so the layout passes PresetBarStyle{} as it stands.

#include <string>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/itext.h"

namespace halvorsk::controls {

using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

// Where the editor puts the bar: the strip across the top of the 880 x 628 window.
inline constexpr IRECT kPresetBarRect{0.f, 0.f, 880.f, 32.f};

// All texts of the bar: the name, the button labels, and the name entry in its own colours.
inline IText PresetBarTextStyle() {
  return IText(11.f, IColor(255, 250, 250, 250), "Roboto-Regular", iplug::igraphics::EAlign::Center,
               iplug::igraphics::EVAlign::Middle, 0.f, IColor(255, 30, 30, 30), IColor(255, 250, 250, 250));
}

struct PresetBarStyle {
  IColor fillColor{255, 20, 20, 20};        // the name field and the buttons
  IColor outlineColor{77, 250, 250, 250};   // their outlines
  IColor textColor{255, 250, 250, 250};     // the name, enabled labels and arrows, the hovered menu icon
  IColor dimTextColor{107, 250, 250, 250};  // "no preset", disabled labels and arrows, the menu icon
  IColor hoverColor{20, 250, 250, 250};     // laid over a hovered zone
  IColor dangerColor{255, 255, 157, 46};    // outline and label of the armed Delete button
  IText text = PresetBarTextStyle();
  // Size factor of the name field's preferred width and of the name entry's minimum width.
  float scale = 1.f;
  // A title; the bar draws none (the editor passes none).
  std::string title;
  IColor barColor{255, 17, 17, 17};       // behind the whole bar
  IColor lineColor{26, 250, 250, 250};    // the 1-pixel line along the bar's bottom edge
  float leftInset = 28.f;   // before the first zone
  float rightInset = 28.f;  // after the menu button
};

}  // namespace halvorsk::controls
