#pragma once
// The SMOOTHER panel's small controls as the editor's layout gives them: their places, and the
// named colours and text styles it passes them (the editor's own, under the tests' short names).

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/itext.h"
#include "src/editor/styles/editor_styles.h"

namespace smoother_panel::test {

using iplug::igraphics::EAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;

inline constexpr IColor kWhite = editor_styles::kWhite;
inline constexpr IColor kDim = editor_styles::kDim;
inline constexpr IColor kFaint = editor_styles::kFaint;
inline constexpr IColor kMainPanel = editor_styles::kMainPanelColor;
inline constexpr IColor kEntryBack = editor_styles::kEntryBack;

inline const IText kReadoutDim = editor_styles::kReadoutDimText;
inline const IText kReadoutWhite = editor_styles::kReadoutWhiteText;
inline const IText kReadoutEntry = editor_styles::kReadoutEntryText;
inline const IText kSmallDim = editor_styles::kSmallDimText;
inline const IText kSmallWhite = editor_styles::kSmallWhiteText;
inline const IText kCutValue = editor_styles::kCutValueText;
inline const IText kPill = editor_styles::kPillText;

inline constexpr IRECT kMainPanelBounds{14.0f, 96.0f, 866.0f, 574.0f};
inline constexpr IRECT kReadoutBounds{168.0f, 112.0f, 440.0f, 132.0f};
inline constexpr IRECT kCutBounds{560.0f, 108.0f, 648.0f, 138.0f};
inline constexpr IRECT kDeltaBounds{672.0f, 111.0f, 748.0f, 135.0f};
inline constexpr IRECT kChipsBounds{28.0f, 536.0f, 322.0f, 560.0f};

}  // namespace smoother_panel::test
