#pragma once
// The editor's colours, each named once, as (alpha, red, green, blue). The layout, the section
// panels and every control take their colours from here (through editor_styles.h or directly);
// a control's member says the role, the name here the colour. A colour that serves several roles
// is named for the most general one, and its comment lists the others; the few role names the
// plug-in and the layout read on their own refer to it.

#include "framework/igraphics/icolor.h"

namespace editor_styles {

using iplug::igraphics::IColor;

// ---- the greys behind everything, darkest first
// The window's background; also the dark text on a light fill (the update pill, an on node's number).
inline constexpr IColor kWindowColor{255, 10, 10, 10};
inline constexpr IColor kDisplayBackColor{255, 15, 15, 15};  // the Smoother's plot; an off node's fill
inline constexpr IColor kPresetBarColor{255, 17, 17, 17};    // behind the whole preset bar
inline constexpr IColor kKnobDisc{255, 19, 19, 19};
// Behind the three sections; also inside the pills and the preset bar's name field and buttons.
inline constexpr IColor kMainPanelColor{255, 20, 20, 20};
inline constexpr IColor kEntryBack{255, 30, 30, 30};  // a text field's background
inline constexpr IColor kKnobDiscPressed{255, 34, 34, 34};
inline constexpr IColor kNodePopupBackColor{245, 30, 30, 30};
// Laid over a section that is switched off (or over all three while bypassed): 173/255 of the way
// to the main panel's grey.
inline constexpr IColor kShade{173, 20, 20, 20};

// ---- the editor's white and its translucent tints, strongest first
// Text, a selected node's ring and the popup's row labels, a meter's held peak.
inline constexpr IColor kWhite{255, 250, 250, 250};
// The gain reduction: the Smoother display's reduction curve and the Limiter's reduction bar.
inline constexpr IColor kReductionColor{209, 250, 250, 250};
inline constexpr IColor kLinkHoverColor{190, 250, 250, 250};  // the unlinked padlock under the mouse
inline constexpr IColor kNodeLabelOffColor{153, 250, 250, 250};  // an off node's number
inline constexpr IColor kNodeRingColor{128, 250, 250, 250};      // an off node's outline
// Secondary text, a lit pill's outline, the unlinked padlock, the node popup's title.
inline constexpr IColor kDim{107, 250, 250, 250};
inline constexpr IColor kSpectrumLineColor{97, 250, 250, 250};
inline constexpr IColor kGripHoverColor{90, 250, 250, 250};  // the corner grip under the mouse
inline constexpr IColor kFineColor{82, 250, 250, 250};       // small print; an unlit latch's outline
inline constexpr IColor kStatusColor{77, 250, 250, 250};     // the status line; the preset bar's outlines
inline constexpr IColor kReductionAreaColor{72, 250, 250, 250};  // under the display's reduction curve
// Unlit outlines and dots (pills, mode switch, node chips), the node popup's frame, a hovered field.
inline constexpr IColor kFaint{56, 250, 250, 250};
inline constexpr IColor kDeltaFillColor{51, 250, 250, 250};  // under the DELTA view's curve
// A knob's whole travel; also the popup sliders' tracks, the display's 0 dB line, the corner grip.
inline constexpr IColor kRing{36, 250, 250, 250};
inline constexpr IColor kPresetLineColor{26, 250, 250, 250};  // along the preset bar's bottom edge
inline constexpr IColor kSpectrumFillColor{23, 250, 250, 250};
inline constexpr IColor kPresetHoverColor{20, 250, 250, 250};  // laid over a hovered zone of the preset bar
inline constexpr IColor kDivider{18, 250, 250, 250};           // the lines between sections; a meter's track
inline constexpr IColor kFreqGridColor{15, 250, 250, 250};     // the display's frequency lines
inline constexpr IColor kDbGridColor{13, 250, 250, 250};       // the display's level lines but 0 dB

// ---- signal colours
// The warning amber: the status line while the plug-in delays the audio, the armed Delete button,
// the output meter's ceiling line.
inline constexpr IColor kAmber{255, 255, 157, 46};
inline constexpr IColor kStatusLatencyColor = kAmber;
// The update pill.
inline constexpr IColor kUpdateFill{255, 252, 120, 92};
inline constexpr IColor kUpdateHoverFill{255, 253, 146, 124};
inline constexpr IColor kUpdateText = kWindowColor;

}  // namespace editor_styles
