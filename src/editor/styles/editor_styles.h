#pragma once
// The editor's colours (editor_colors.h) and text styles, named once: the layout, the section
// panels and every control they attach take them from here. Text sizes are line heights in design
// pixels.

#include "framework/igraphics/itext.h"
#include "framework/igraphics/ivstyle.h"
#include "src/editor/styles/editor_colors.h"

namespace editor_styles {

using iplug::igraphics::EAlign;
using iplug::igraphics::IText;

inline constexpr const char* kRegularFont = "Roboto-Regular";
inline constexpr const char* kCondensedBoldFont = "RobotoCondensed-Bold";

// The pills' dot at its natural size.
inline constexpr float kPillDotScale = 1.f;

// ---- text styles, all vertically centred
inline IText Regular(float size, const IColor& color, EAlign align = EAlign::Center) {
  return IText(size, color, kRegularFont, align);
}
// A text field's style: white on the entry background, in both the caption and the field.
inline IText Entry(float size, EAlign align) {
  return IText(size, kWhite, kRegularFont, align, iplug::igraphics::EVAlign::Middle, 0.f, kEntryBack, kWhite);
}

// The header and the window's foot.
inline const IText kTitleText(25.f, kWhite, kCondensedBoldFont, EAlign::Near);
inline const IText kHeaderPillText = Regular(11.f, kWhite);
inline const IText kLogoText(15.f, kDim, kCondensedBoldFont, EAlign::Near);
inline const IText kStatusText = Regular(12.f, kStatusColor, EAlign::Far);

// The section panels.
inline const IText kSectionTitleText(19.f, kWhite, kCondensedBoldFont, EAlign::Near);
inline const IText kPillText = Regular(10.f, kWhite);
inline const IText kSmallDimText = Regular(10.5f, kDim);
inline const IText kSmallWhiteText = Regular(10.5f, kWhite);
inline const IText kKnobNameText = Regular(13.f, kWhite);
inline const IText kKnobValueText = Regular(11.5f, kDim);
inline const IText kKnobEntryText = Entry(11.5f, EAlign::Center);
inline const IText kReadoutDimText = Regular(11.5f, kDim, EAlign::Near);
inline const IText kReadoutWhiteText = Regular(11.5f, kWhite, EAlign::Near);
inline const IText kReadoutEntryText = Entry(11.5f, EAlign::Near);
inline const IText kFineText = Regular(9.f, kFineColor, EAlign::Near);
inline const IText kFineFarText = Regular(9.f, kFineColor, EAlign::Far);
inline const IText kTinyText = Regular(8.f, kWhite);
inline const IText kCutValueText = Regular(12.f, kWhite);
inline const IText kModeText = Regular(11.f, kWhite);
inline const IText kDecidedLabelText = Regular(11.f, kDim, EAlign::Near);
inline const IText kDecidedValueText = Regular(11.f, kWhite, EAlign::Near);
inline const IText kNoteText = Regular(9.f, kDim);

// The ring knobs: the framework's vector knob without label, value, frame or shadows, a dark
// disc (lighter while held) that leaves a little room for the ring, and the value arc in the
// accent.
inline iplug::igraphics::IVStyle KnobStyle(const IColor& accent) {
  using iplug::igraphics::EVColor;
  return iplug::igraphics::DEFAULT_STYLE.WithHideCursor(false)
      .WithShowLabel(false)
      .WithShowValue(false)
      .WithDrawFrame(false)
      .WithDrawShadows(false)
      .WithColor(EVColor::kBG, iplug::igraphics::COLOR_TRANSPARENT)
      .WithColor(EVColor::kFG, kKnobDisc)
      .WithColor(EVColor::kPR, kKnobDiscPressed)
      .WithColor(EVColor::kFR, kWhite)
      .WithColor(EVColor::kX1, accent)
      .WithWidgetFrac(0.92f);
}

}  // namespace editor_styles
