#pragma once
// The editor's colours and text styles, named once: the layout, the section panels and every
// control they attach take them from here. Colours are (alpha, red, green, blue); text sizes are
// line heights in design pixels.

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/itext.h"
#include "framework/igraphics/ivstyle.h"

namespace editor_styles {

using iplug::igraphics::EAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IText;

inline constexpr const char* kRegularFont = "Roboto-Regular";
inline constexpr const char* kCondensedBoldFont = "RobotoCondensed-Bold";

// ---- colours
inline constexpr IColor kWindowColor{255, 10, 10, 10};     // the window's background
inline constexpr IColor kMainPanelColor{255, 20, 20, 20};  // behind the three sections
inline constexpr IColor kWhite{255, 250, 250, 250};
inline constexpr IColor kDim{107, 250, 250, 250};
inline constexpr IColor kFaint{56, 250, 250, 250};
inline constexpr IColor kDivider{18, 250, 250, 250};
inline constexpr IColor kRing{36, 250, 250, 250};  // a knob's whole travel
inline constexpr IColor kFineColor{82, 250, 250, 250};
// The status line: a faint white, amber while the plug-in delays the audio.
inline constexpr IColor kStatusColor{77, 250, 250, 250};
inline constexpr IColor kStatusLatencyColor{255, 255, 157, 46};
// Laid over a section that is switched off (or over all three while bypassed): 173/255 of the way
// to the main panel's grey.
inline constexpr IColor kShade{173, 20, 20, 20};
inline constexpr IColor kEntryBack{255, 30, 30, 30};  // a text field's background
inline constexpr IColor kKnobDisc{255, 19, 19, 19};
inline constexpr IColor kKnobDiscPressed{255, 34, 34, 34};
// The update pill.
inline constexpr IColor kUpdateFill{255, 252, 120, 92};
inline constexpr IColor kUpdateHoverFill{255, 253, 146, 124};
inline constexpr IColor kUpdateText{255, 10, 10, 10};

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
