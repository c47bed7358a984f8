/*
 * Builds the editor's three section panels, their dividers and their shades from the named
 * rectangles of editor_geometry.h. Knobs, pills and captions are wired to parameter indices; the
 * live readouts, meters and locks get their values only through the binding callbacks. Local
 * helpers build the repeated pieces: a plain label, a section's ACTIVE pill, a ring knob with its
 * name and typed value, and a shade. Shades join named groups, and their first visibility comes
 * from ShadeStates, so that SetShadeGroupShown can later flip a whole section's set by group name.
 * Controls the idle tick must find again are attached with their tags.
 */
#include "src/plugin/layout/section_panels.h"

#include <utility>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/stock_controls.h"
#include "src/editor/controls/pill_toggle_control.h"
#include "src/editor/controls/ring_knob_control.h"
#include "src/editor/controls/typed_caption_control.h"
#include "src/editor/panels/limiter/link_lock_control.h"
#include "src/editor/panels/limiter/output_meter_control.h"
#include "src/editor/panels/limiter/reduction_meter_control.h"
#include "src/editor/panels/smoother/cut_readout_control.h"
#include "src/editor/panels/smoother/latch_button_control.h"
#include "src/editor/panels/smoother/node_chips_control.h"
#include "src/editor/panels/smoother/node_readout_control.h"
#include "src/editor/panels/smoother/smoother_display_control.h"
#include "src/editor/panels/width/width_mode_switch.h"
#include "src/editor/styles/editor_styles.h"
#include "src/plugin/layout/control_tags.h"
#include "src/plugin/layout/editor_geometry.h"
#include "src/plugin/params/params.h"

namespace ulvaren::plugin {
namespace {

using namespace editor_styles;
using halvorsk::controls::PillToggleControl;
using halvorsk::controls::RingKnobControl;
using halvorsk::controls::typed_value::TypedCaptionControl;
using iplug::igraphics::COLOR_TRANSPARENT;
using iplug::igraphics::EDirection;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPanelControl;
using iplug::igraphics::ITextControl;
using iplug::igraphics::IVStyle;

// The knobs' travel: 270 degrees about the top, dragged vertically, a quarter of the range per
// 100 pixels, on a 2-pixel track.
constexpr float kKnobStartAngle = -135.f;
constexpr float kKnobEndAngle = 135.f;
constexpr float kWidthAnchorAngle = 0.f;  // Width grows both ways from its centre, 0 %
constexpr double kKnobGearing = 4.0;
constexpr float kKnobTrackSize = 2.f;
// Knobs sit this far below their row's centre line, their names and values below its labelY.
constexpr float kKnobDrop = 32.f;
// Caption boxes are 80 pixels wide, centred on the knob, 20 more than the 60-pixel knobs of both
// rows.
constexpr float kCaptionHalfWidth = 40.f;

// Every plain label of the panels goes through here, on a transparent background.
void AttachText(IGraphics& g, const IRECT& rect, const char* text, const IText& style) {
  g.AttachControl(new ITextControl(rect, text, style, COLOR_TRANSPARENT, false));
}

// A section's ACTIVE switch: lit while on.
void AttachSectionPill(IGraphics& g, const IRECT& rect, int paramIdx, const IColor& accent) {
  g.AttachControl(
      new PillToggleControl(rect, paramIdx, "BYPASSED", "ACTIVE", kPillText, kPillDotScale, accent, false));
}

// A knob whose arc grows from its start, with its name and typed value below it.
void AddRingKnob(IGraphics& g, const IVStyle& style, int paramIdx, float centerX, const KnobRow& row,
                    const char* name) {
  // For the SMOOTHER row (centre 392, diameter 60), r is 30 and cy is 424, so the DEPTH knob at x
  // 58 fills (28, 394, 88, 454).
  const float r = row.diameter / 2.f;
  const float cy = row.centerY + kKnobDrop;
  g.AttachControl(new RingKnobControl({centerX - r, cy - r, centerX + r, cy + r}, paramIdx, "", style, false, false,
                                      kKnobStartAngle, kKnobEndAngle, kKnobStartAngle, EDirection::Vertical,
                                      kKnobGearing, kKnobTrackSize, kRing));
  const float left = centerX - kCaptionHalfWidth;
  const float right = centerX + kCaptionHalfWidth;
  // The name box runs from labelY + 32 to + 48 and the value box from + 50 to + 64; for the
  // SMOOTHER row (labelY 432) that is 464 to 480 and 482 to 496, below the knob's bottom edge at
  // 454.
  AttachText(g, {left, row.labelY + 32.f, right, row.labelY + 48.f}, name, kKnobNameText);
  // Takes the same parameter index as the knob, so the caption shows and enters the value the knob
  // turns.
  g.AttachControl(
      new TypedCaptionControl({left, row.labelY + 50.f, right, row.labelY + 64.f}, paramIdx, kKnobValueText,
                              kKnobEntryText));
}

void AddShade(IGraphics& g, const IRECT& rect, const char* group, bool shown) {
  auto* shade = new IPanelControl(rect, kShade);
  shade->SetIgnoreMouse(true);
  // kNoTag: shades are found again by group name, never by tag.
  g.AttachControl(shade, iplug::igraphics::kNoTag, group);
  // The shade stays attached while hidden, so SetShadeGroupShown always finds it in its group.
  shade->Hide(!shown);
}

}  // namespace

void AttachSmootherPanel(IGraphics& g, const IColor& accent, const SmootherPanelBinding& binding) {
  // The latch, display and chips get the accent with its alpha forced to 255, while the section
  // pill and the knob style take it as given.
  const IColor opaqueAccent = accent.WithAlpha(255);
  AttachText(g, kSmootherTitleRect, "SMOOTHER", kSectionTitleText);
  // The readout, display and chips all get kNode1Freq and the same selectedNode pointer, so they
  // read one node selection.
  g.AttachControl(new smoother_panel::NodeReadoutControl(kNodeReadoutRect, kNode1Freq, binding.selectedNode,
                                                         kReadoutDimText, kReadoutWhiteText, kFaint,
                                                         kReadoutEntryText));
  // Before the display, whose latest reading it shows.
  g.AttachControl(
      new smoother_panel::CutReadoutControl(kCutReadoutRect, kSmallDimText, kCutValueText, binding.maxAttenuationDb));
  // The latch reads and sets the view through the binding, and the display gets the same
  // isDeltaView, so both follow one state.
  g.AttachControl(new smoother_panel::LatchButtonControl(kDeltaLatchRect, "DELTA", kPillText, opaqueAccent,
                                                         binding.isDeltaView, binding.setDeltaView));
  AttachSectionPill(g, kSmootherPillRect, kSmootherActive, accent);
  g.AttachControl(new smoother_panel::SmootherDisplayControl(kSmootherDisplayRect, kNode1Freq, opaqueAccent, kFineText,
                                                             kTinyText, binding.selectedNode, binding.reading,
                                                             binding.isDeltaView));
  // Built once and shared by all four knobs.
  const IVStyle knobStyle = KnobStyle(accent);
  const char* const names[] = {"DEPTH", "DETAIL", "ATTACK", "RELEASE"};
  // The four SMOOTHER parameters are taken as consecutive indices from kSmootherDepth, in the
  // order of names and kSmootherKnobX: knob 2 is kSmootherDepth + 2, ATTACK, at x 222.
  for (int knob = 0; knob < 4; ++knob) {
    AddRingKnob(g, knobStyle, kSmootherDepth + knob, kSmootherKnobX[knob], kSmootherKnobRow, names[knob]);
  }
  // The label style's alignment is replaced by Near, so NODES starts at the rect's left edge at x
  // 28.
  AttachText(g, kNodesLabelRect, "NODES", kSmallDimText.WithAlign(iplug::igraphics::EAlign::Near));
  g.AttachControl(new smoother_panel::NodeChipsControl(kNodeChipsRect, kNode1Freq, binding.selectedNode,
                                                       kSmallWhiteText, opaqueAccent, kFaint, kWhite, kWhite, kDim));
}

void AttachDividers(IGraphics& g) {
  // Each divider is a one-pixel-high or one-pixel-wide panel filled with kDivider.
  for (const IRECT& line : {kDisplayDividerRect, kWidthLeftDividerRect, kWidthRightDividerRect}) {
    g.AttachControl(new IPanelControl(line, kDivider));
  }
}

void AttachLimiterPanel(IGraphics& g, const IColor& accent, const LimiterPanelBinding& binding) {
  using namespace halvorsk::controls::limiter_panel;
  AttachText(g, kLimiterTitleRect, "LIMITER", kSectionTitleText);
  AttachSectionPill(g, kLimiterPillRect, kLimiterActive, accent);
  const IVStyle knobStyle = KnobStyle(accent);
  AddRingKnob(g, knobStyle, kLimiterThreshold, kThresholdKnobX, kLimiterKnobRow, "THRESHOLD");
  AddRingKnob(g, knobStyle, kLimiterCeiling, kCeilingKnobX, kLimiterKnobRow, "CEILING");
  g.AttachControl(new LinkLockControl(kLinkLockRect, kLimiterLink, accent));
  g.AttachControl(new PillToggleControl(kTruePeakPillRect, kLimiterTruePeak, "TRUE PEAK", "TRUE PEAK", kPillText,
                                        kPillDotScale, accent, false));
  auto* lookahead = new PillToggleControl(kLookaheadPillRect, kLimiterLookahead, "LOOKAHEAD", "LOOKAHEAD", kPillText,
                                          kPillDotScale, accent, false);
  // True Peak needs the lookahead's delay, so it holds Lookahead on.
  lookahead->SetLockedFunc(binding.isTruePeakOn);
  g.AttachControl(lookahead, kCtrlTagLookahead);
  auto* note = new ITextControl(kTruePeakNoteRect, "held by TRUE PEAK", kNoteText);
  note->SetIgnoreMouse(true);
  g.AttachControl(note, kCtrlTagTruePeakNote);
  // The function is checked before it is called, since the binding may leave isTruePeakOn empty;
  // an empty one leaves the note hidden. This sets only the starting visibility; later changes go
  // through kCtrlTagTruePeakNote.
  note->Hide(!(binding.isTruePeakOn && binding.isTruePeakOn()));
  // The idle tick feeds the meters by their tags.
  g.AttachControl(
      new ReductionMeterControl(kReductionMeterRect, kReductionBarRect, kSmallDimText, kSmallWhiteText, binding.clock),
      kCtrlTagReductionMeter);
  // Both meters take the binding's clock; the output meter also reads ceilingDb through the
  // binding for its ceiling line.
  g.AttachControl(new OutputMeterControl(kOutputMeterRect, kOutputBarRect, accent, kSmallDimText, kSmallWhiteText,
                                         kFineFarText, binding.ceilingDb, binding.clock),
                  kCtrlTagOutputMeter);
}

void AttachWidthPanel(IGraphics& g, const IColor& accent, width_panel::DecidedTextFunc decision) {
  AttachText(g, kWidthTitleRect, "WIDTH", kSectionTitleText);
  AttachSectionPill(g, kWidthPillRect, kWidthActive, accent);
  // Same travel, gearing and track as AddRingKnob's knobs, but anchored at 0 degrees, the top,
  // instead of at the start angle. No name caption is attached here, only the typed value at
  // kWidthValueRect.
  g.AttachControl(new RingKnobControl(kWidthKnobRect, kWidth, "", KnobStyle(accent), false, false, kKnobStartAngle,
                                      kKnobEndAngle, kWidthAnchorAngle, EDirection::Vertical, kKnobGearing,
                                      kKnobTrackSize, kRing));
  g.AttachControl(new TypedCaptionControl(kWidthValueRect, kWidth, kKnobValueText, kKnobEntryText));
  g.AttachControl(new width_panel::ModeSwitchControl(kWidthModeRect, kWidthMode, kModeText, accent));
  g.AttachControl(new width_panel::DecidedReadoutControl(kWidthDecisionRect, kDecidedLabelText, kDecidedValueText,
                                                         std::move(decision)));
}

void AttachShades(IGraphics& g, const ShadeStates& shown) {
  // Two shades share the SMOOTHER group because its area wraps round the WIDTH panel: the
  // display's rect, plus the knob area from the main panel's left edge (14) to the WIDTH divider
  // (352), from y 373 down to 574.
  AddShade(g, kSmootherDisplayShadeRect, kSmootherShadeGroup, shown.smootherOff);
  AddShade(g, kSmootherKnobsShadeRect, kSmootherShadeGroup, shown.smootherOff);
  AddShade(g, kWidthShadeRect, kWidthShadeGroup, shown.widthOff);
  AddShade(g, kLimiterShadeRect, kLimiterShadeGroup, shown.limiterOff);
  // The bypass shade is attached last, so it draws over the section shades; where a section is off
  // on a bypassed instance, both shades draw there.
  AddShade(g, kBypassShadeRect, kBypassShadeGroup, shown.bypassed);
}

void SetShadeGroupShown(IGraphics& g, const char* shadeGroup, bool shown) {
  // Visits every control in the group, so both SMOOTHER shades change together.
  g.ForControlInGroup(shadeGroup, [shown](iplug::igraphics::IControl* shade) { shade->Hide(!shown); });
}

}  // namespace ulvaren::plugin
