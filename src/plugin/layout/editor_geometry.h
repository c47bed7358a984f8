#pragma once
// Where everything of the editor window sits, in design pixels of the 880 x 628 window, as
// (left, top, right, bottom), named once: the layout places its controls by these names, and each
// shade is derived from what it covers. The window scale only rescales the drawing.

#include "framework/igraphics/irect.h"

namespace ulvaren::plugin {

using iplug::igraphics::IRECT;

// ---- the window
inline constexpr IRECT kMainPanelRect{14.f, 96.f, 866.f, 574.f};  // behind the three sections

// ---- the header: the title, then the update pill while one shows, then the bypass pill
inline constexpr float kTitleLeft = 28.f;
inline constexpr float kTitleTop = 48.f;
inline constexpr float kTitleBottom = 82.f;
inline constexpr IRECT kUpdatePillRect{576.f, 47.f, 736.f, 77.f};
inline constexpr IRECT kBypassPillRect{746.f, 47.f, 852.f, 77.f};
// The title ends this far before the bypass pill, or before the update pill while one shows.
inline constexpr float kTitleGap = 30.f;
inline constexpr float kUpdatePillGap = 10.f;
constexpr IRECT TitleRect(float right) { return {kTitleLeft, kTitleTop, right, kTitleBottom}; }

// ---- the foot: the logo (22 px high, as wide as its aspect makes it), the status line, the grip
inline constexpr float kLogoLeft = 28.f;
inline constexpr float kLogoTop = 590.f;
inline constexpr float kLogoHeight = 22.f;
inline constexpr IRECT kStatusRect{300.f, 593.f, 852.f, 609.f};
inline constexpr IRECT kLogoTextRect{kLogoLeft, 592.f, kStatusRect.L, 610.f};  // the logo's stand-in
inline constexpr IRECT kGripRect{866.f, 614.f, 878.f, 626.f};

// A row of ring knobs: each knob's centre line (it hangs kKnobDrop below it), its diameter, and
// the line its name and value sit below.
struct KnobRow {
  float centerY;
  float diameter;
  float labelY;
};

// ---- the SMOOTHER panel, across the top
inline constexpr IRECT kSmootherTitleRect{28.f, 110.f, 160.f, 134.f};
inline constexpr IRECT kNodeReadoutRect{168.f, 112.f, 440.f, 132.f};  // beside the title, over the display
inline constexpr IRECT kCutReadoutRect{560.f, 108.f, 648.f, 138.f};
inline constexpr IRECT kDeltaLatchRect{672.f, 111.f, 748.f, 135.f};
inline constexpr IRECT kSmootherPillRect{766.f, 111.f, 852.f, 135.f};
inline constexpr IRECT kSmootherDisplayRect{28.f, 144.f, 852.f, 360.f};  // between the readout row and the knobs
inline constexpr KnobRow kSmootherKnobRow{392.f, 60.f, 432.f};
inline constexpr float kSmootherKnobX[] = {58.f, 140.f, 222.f, 304.f};  // DEPTH, DETAIL, ATTACK, RELEASE
inline constexpr IRECT kNodesLabelRect{28.f, 516.f, 120.f, 530.f};
inline constexpr IRECT kNodeChipsRect{28.f, 536.f, 322.f, 560.f};  // six chips of 44 px, 6 px apart

// ---- the dividers: under the display, then either side of the WIDTH panel
inline constexpr IRECT kDisplayDividerRect{28.f, 372.f, 852.f, 373.f};
inline constexpr IRECT kWidthLeftDividerRect{352.f, 384.f, 353.f, 562.f};
inline constexpr IRECT kWidthRightDividerRect{556.f, 384.f, 557.f, 562.f};

// ---- the LIMITER panel, lower right
inline constexpr IRECT kLimiterTitleRect{573.f, 388.f, 760.f, 412.f};
inline constexpr IRECT kLimiterPillRect{766.f, 389.f, 852.f, 413.f};
inline constexpr KnobRow kLimiterKnobRow{422.f, 60.f, 458.f};
inline constexpr float kThresholdKnobX = 619.f;
inline constexpr float kCeilingKnobX = 717.f;
inline constexpr IRECT kLinkLockRect{652.f, 440.f, 684.f, 468.f};  // between the two knobs
inline constexpr IRECT kTruePeakPillRect{573.f, 536.f, 665.f, 560.f};
inline constexpr IRECT kLookaheadPillRect{671.f, 536.f, 763.f, 560.f};
inline constexpr IRECT kTruePeakNoteRect{671.f, 523.f, 763.f, 535.f};  // above the LOOKAHEAD pill
inline constexpr IRECT kReductionMeterRect{782.f, 422.f, 810.f, 560.f};
inline constexpr IRECT kReductionBarRect{790.f, 426.f, 802.f, 531.f};
inline constexpr IRECT kOutputMeterRect{805.f, 422.f, 866.f, 560.f};
inline constexpr IRECT kOutputBarRect{836.f, 426.f, 850.f, 531.f};

// ---- the WIDTH panel, lower middle
inline constexpr IRECT kWidthTitleRect{369.f, 388.f, 450.f, 412.f};
inline constexpr IRECT kWidthPillRect{458.f, 389.f, 544.f, 413.f};
inline constexpr IRECT kWidthKnobRect{368.f, 434.f, 456.f, 522.f};
inline constexpr IRECT kWidthValueRect{372.f, 532.f, 452.f, 546.f};
inline constexpr IRECT kWidthModeRect{472.f, 434.f, 538.f, 524.f};
inline constexpr IRECT kWidthDecisionRect{456.f, 532.f, 554.f, 546.f};

// ---- the shades. A section's shade leaves its title and pill row uncovered: the SMOOTHER one
// covers the display and the knobs' area left of the WIDTH panel, the lower sections' start at
// y = kLowerShadeTop, just under their title rows. The bypass shade covers the whole main panel.
inline constexpr float kLowerShadeTop = 418.f;
inline constexpr IRECT kSmootherDisplayShadeRect = kSmootherDisplayRect;
inline constexpr IRECT kSmootherKnobsShadeRect{kMainPanelRect.L, kDisplayDividerRect.B, kWidthLeftDividerRect.L,
                                               kMainPanelRect.B};
inline constexpr IRECT kWidthShadeRect{kWidthLeftDividerRect.R, kLowerShadeTop, kWidthRightDividerRect.L,
                                       kMainPanelRect.B};
inline constexpr IRECT kLimiterShadeRect{kWidthRightDividerRect.R, kLowerShadeTop, kMainPanelRect.R,
                                         kMainPanelRect.B};
inline constexpr IRECT kBypassShadeRect = kMainPanelRect;

}  // namespace ulvaren::plugin
