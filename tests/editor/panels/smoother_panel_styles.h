/*
 * Shared layout data for the SMOOTHER panel's small controls: four named colours that differ only
 * in alpha, one dark panel colour and one entry background, seven text styles built from them, and
 * five control bounds in editor coordinates. Tests compare what a control draws against these
 * values.
 */
#pragma once
// The SMOOTHER panel's small controls as the editor's layout gives them: their places, and the
// named colours and text styles it passes them.

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/itext.h"

namespace smoother_panel::test {

using iplug::igraphics::EAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

// The first field is alpha: kWhite, kDim (107) and kFaint (56) are the same near-white at falling
// opacity.
inline constexpr IColor kWhite{255, 250, 250, 250};
inline constexpr IColor kDim{107, 250, 250, 250};
inline constexpr IColor kFaint{56, 250, 250, 250};
inline constexpr IColor kMainPanel{255, 20, 20, 20};
inline constexpr IColor kEntryBack{255, 30, 30, 30};

inline const IText kReadoutDim{11.5f, kDim, "Roboto-Regular", EAlign::Near};
inline const IText kReadoutWhite{11.5f, kWhite, "Roboto-Regular", EAlign::Near};
// The entry style is the white readout style with text-entry colours added: a kEntryBack
// background and white text.
inline const IText kReadoutEntry = kReadoutWhite.WithTEColors(kEntryBack, kWhite);
inline const IText kSmallDim{10.5f, kDim, "Roboto-Regular"};
inline const IText kSmallWhite{10.5f, kWhite, "Roboto-Regular"};
inline const IText kCutValue{12.0f, kWhite, "Roboto-Regular"};
inline const IText kPill{10.0f, kWhite, "Roboto-Regular"};

// Every other bound lies inside the main panel, from 14 to 866 across and from 96 to 574 down.
inline constexpr IRECT kMainPanelBounds{14.0f, 96.0f, 866.0f, 574.0f};
inline constexpr IRECT kReadoutBounds{168.0f, 112.0f, 440.0f, 132.0f};
inline constexpr IRECT kCutBounds{560.0f, 108.0f, 648.0f, 138.0f};
inline constexpr IRECT kDeltaBounds{672.0f, 111.0f, 748.0f, 135.0f};
inline constexpr IRECT kChipsBounds{28.0f, 536.0f, 322.0f, 560.0f};

}  // namespace smoother_panel::test
