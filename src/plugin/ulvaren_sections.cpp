// The editor's three section panels inside the main panel (editor thread): SMOOTHER across the
// top, WIDTH and LIMITER below it, then the shades that dim a section while it is off and the
// whole main panel while the plug-in is bypassed. The shades ignore the mouse, so the controls
// beneath them stay usable. Controls are drawn, and hit last-first, in the order attached here.

#include <string>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/stock_controls.h"
#include "src/editor/controls/limiter_panel/link_lock_control.h"
#include "src/editor/controls/limiter_panel/output_meter_control.h"
#include "src/editor/controls/limiter_panel/reduction_meter_control.h"
#include "src/editor/controls/pill_toggle_control.h"
#include "src/editor/controls/ring_knob_control.h"
#include "src/editor/controls/typed_caption_control.h"
#include "src/editor/editor_styles.h"
#include "src/editor/panels/width_decided_readout.h"
#include "src/editor/panels/width_mode_switch.h"
#include "src/plugin/control_tags.h"
#include "src/plugin/ulvaren.h"

using namespace editor_styles;
using namespace halvorsk::controls::limiter_panel;
using halvorsk::controls::PillToggleControl;
using halvorsk::controls::RingKnobControl;
using halvorsk::controls::typed_value::TypedCaptionControl;
using iplug::igraphics::COLOR_TRANSPARENT;
using iplug::igraphics::EDirection;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPanelControl;
using iplug::igraphics::IRECT;
using iplug::igraphics::ITextControl;
using iplug::igraphics::IVStyle;

namespace {

// The shade groups, by the section they dim.
constexpr char kSmootherShade[] = "smoother-shade";
constexpr char kWidthShade[] = "width-shade";
constexpr char kLimiterShade[] = "limiter-shade";
constexpr char kBypassShade[] = "bypass-shade";

// Both SMOOTHER rectangles leave its title and pill row uncovered; the others start below their
// sections' titles; the bypass shade covers the whole main panel.
constexpr IRECT kSmootherDisplayShadeRect{28.f, 144.f, 852.f, 360.f};
constexpr IRECT kSmootherKnobsShadeRect{14.f, 373.f, 352.f, 574.f};
constexpr IRECT kWidthShadeRect{353.f, 418.f, 556.f, 574.f};
constexpr IRECT kLimiterShadeRect{557.f, 418.f, 866.f, 574.f};
constexpr IRECT kBypassShadeRect{14.f, 96.f, 866.f, 574.f};

// The knobs' travel: 270 degrees about the top, dragged vertically, a quarter of the range per
// 100 pixels, on a 2-pixel track.
constexpr float kKnobStartAngle = -135.f;
constexpr float kKnobEndAngle = 135.f;
constexpr float kWidthAnchorAngle = 0.f;  // Width grows both ways from its centre, 0 %
constexpr double kKnobGearing = 4.0;
constexpr float kKnobTrackSize = 2.f;
// Knobs sit this far below their row's centre line, their names and values below their labelY.
constexpr float kKnobDrop = 32.f;
constexpr float kCaptionHalfWidth = 40.f;
constexpr float kPillDotScale = 1.f;

constexpr IRECT kSmootherPillRect{766.f, 111.f, 852.f, 135.f};
constexpr IRECT kLimiterPillRect{766.f, 389.f, 852.f, 413.f};
constexpr IRECT kWidthPillRect{458.f, 389.f, 544.f, 413.f};

void SetSectionEnabled(IGraphics& ui, const char* group, bool shown) {
  ui.ForControlInGroup(group, [shown](IControl* shade) { shade->Hide(!shown); });
}

// The editor's view of a two-state parameter.
bool ParamOn(const Ulvaren& plug, int paramIdx) { return ulvaren::plugin::IsOn(plug.GetParam(paramIdx)->Value()); }

}  // namespace

bool Ulvaren::IsTruePeakOn() const { return ParamOn(*this, kLimiterTruePeak); }

void Ulvaren::AttachSections(IGraphics* graphics) {
  const IColor accent = GetAccentColor(255);
  const IVStyle knobStyle = KnobStyle(accent);

  auto attachText = [graphics](const IRECT& rect, const char* text, const iplug::igraphics::IText& style) {
    return graphics->AttachControl(new ITextControl(rect, text, style, COLOR_TRANSPARENT, false));
  };
  // A section's ACTIVE switch: lit while on.
  auto attachSectionPill = [&](const IRECT& rect, int paramIdx) {
    graphics->AttachControl(
        new PillToggleControl(rect, paramIdx, "BYPASSED", "ACTIVE", kPillText, kPillDotScale, accent, false));
  };
  auto addRingKnob = [&](int paramIdx, float cx, float cy, float diameter, float labelY, const char* name) {
    const float r = diameter / 2.f;
    graphics->AttachControl(new RingKnobControl({cx - r, cy + kKnobDrop - r, cx + r, cy + kKnobDrop + r}, paramIdx, "",
                                                knobStyle, false, false, kKnobStartAngle, kKnobEndAngle,
                                                kKnobStartAngle, EDirection::Vertical, kKnobGearing, kKnobTrackSize,
                                                kRing));
    attachText({cx - kCaptionHalfWidth, labelY + 32.f, cx + kCaptionHalfWidth, labelY + 48.f}, name, kKnobNameText);
    graphics->AttachControl(new TypedCaptionControl(
        {cx - kCaptionHalfWidth, labelY + 50.f, cx + kCaptionHalfWidth, labelY + 64.f}, paramIdx, kKnobValueText,
        kKnobEntryText));
  };
  auto addShade = [graphics](const IRECT& rect, const char* group, bool shown) {
    auto* shade = new IPanelControl(rect, kShade);
    shade->SetIgnoreMouse(true);
    graphics->AttachControl(shade, iplug::igraphics::kNoTag, group);
    shade->Hide(!shown);
  };

  // ---- SMOOTHER
  attachText({28.f, 110.f, 160.f, 134.f}, "SMOOTHER", kSectionTitleText);
  AttachNodeReadout(graphics, kReadoutDimText, kReadoutWhiteText, kFaint, kReadoutEntryText);
  AttachCutReadout(graphics, kSmallDimText, kCutValueText);
  AttachDeltaLatch(graphics, kPillText, accent);
  attachSectionPill(kSmootherPillRect, kSmootherActive);
  AttachSmootherDisplay(graphics, accent, kFineText, kTinyText);
  constexpr float kSmootherKnobY = 392.f, kSmootherKnobSize = 60.f, kSmootherLabelY = 432.f;
  addRingKnob(kSmootherDepth, 58.f, kSmootherKnobY, kSmootherKnobSize, kSmootherLabelY, "DEPTH");
  addRingKnob(kSmootherDetail, 140.f, kSmootherKnobY, kSmootherKnobSize, kSmootherLabelY, "DETAIL");
  addRingKnob(kSmootherAttack, 222.f, kSmootherKnobY, kSmootherKnobSize, kSmootherLabelY, "ATTACK");
  addRingKnob(kSmootherRelease, 304.f, kSmootherKnobY, kSmootherKnobSize, kSmootherLabelY, "RELEASE");
  attachText({28.f, 516.f, 120.f, 530.f}, "NODES", kSmallDimText.WithAlign(iplug::igraphics::EAlign::Near));
  AttachNodeChips(graphics, kSmallWhiteText, accent, kFaint, kWhite, kDim);

  // ---- dividers: under the display, then either side of the WIDTH panel
  for (const IRECT& line : {IRECT{28.f, 372.f, 852.f, 373.f}, IRECT{352.f, 384.f, 353.f, 562.f},
                            IRECT{556.f, 384.f, 557.f, 562.f}}) {
    graphics->AttachControl(new IPanelControl(line, kDivider));
  }

  // ---- LIMITER
  attachText({573.f, 388.f, 760.f, 412.f}, "LIMITER", kSectionTitleText);
  attachSectionPill(kLimiterPillRect, kLimiterActive);
  constexpr float kLimiterKnobY = 422.f, kLimiterKnobSize = 60.f, kLimiterLabelY = 458.f;
  addRingKnob(kLimiterThreshold, 619.f, kLimiterKnobY, kLimiterKnobSize, kLimiterLabelY, "THRESHOLD");
  addRingKnob(kLimiterCeiling, 717.f, kLimiterKnobY, kLimiterKnobSize, kLimiterLabelY, "CEILING");
  graphics->AttachControl(new LinkLockControl({652.f, 440.f, 684.f, 468.f}, kLimiterLink, accent));
  // A layout starts the link from the values as they are now.
  mLinkLastThreshold = GetParam(kLimiterThreshold)->Value();
  mLinkLastCeiling = GetParam(kLimiterCeiling)->Value();
  graphics->AttachControl(new PillToggleControl({573.f, 536.f, 665.f, 560.f}, kLimiterTruePeak, "TRUE PEAK",
                                                "TRUE PEAK", kPillText, kPillDotScale, accent, false));
  auto* lookahead = new PillToggleControl({671.f, 536.f, 763.f, 560.f}, kLimiterLookahead, "LOOKAHEAD", "LOOKAHEAD",
                                          kPillText, kPillDotScale, accent, false);
  // True Peak needs the lookahead's delay, so it holds Lookahead on.
  lookahead->SetLockedFunc([this] { return IsTruePeakOn(); });
  graphics->AttachControl(lookahead, kCtrlTagLookahead);
  auto* note = new ITextControl({671.f, 523.f, 763.f, 535.f}, "held by TRUE PEAK", kNoteText);
  note->SetIgnoreMouse(true);
  graphics->AttachControl(note, kCtrlTagTruePeakNote);
  note->Hide(!IsTruePeakOn());
  // The meters fall by the instance's clock; the idle tick feeds them by their tags.
  const MeterClock clock = mChain.Clock();
  graphics->AttachControl(new ReductionMeterControl({782.f, 422.f, 810.f, 560.f}, {790.f, 426.f, 802.f, 531.f},
                                                    kSmallDimText, kSmallWhiteText, clock),
                          kCtrlTagReductionMeter);
  graphics->AttachControl(new OutputMeterControl({805.f, 422.f, 866.f, 560.f}, {836.f, 426.f, 850.f, 531.f}, accent,
                                                 kSmallDimText, kSmallWhiteText, kFineFarText,
                                                 [this] { return GetCeilingDb(); }, clock),
                          kCtrlTagOutputMeter);

  // ---- WIDTH
  attachText({369.f, 388.f, 450.f, 412.f}, "WIDTH", kSectionTitleText);
  attachSectionPill(kWidthPillRect, kWidthActive);
  graphics->AttachControl(new RingKnobControl({368.f, 434.f, 456.f, 522.f}, kWidth, "", knobStyle, false, false,
                                              kKnobStartAngle, kKnobEndAngle, kWidthAnchorAngle, EDirection::Vertical,
                                              kKnobGearing, kKnobTrackSize, kRing));
  graphics->AttachControl(new TypedCaptionControl({372.f, 532.f, 452.f, 546.f}, kWidth, kKnobValueText, kKnobEntryText));
  graphics->AttachControl(new width_panel::ModeSwitchControl({472.f, 434.f, 538.f, 524.f}, kWidthMode, kModeText, accent));
  graphics->AttachControl(new width_panel::DecidedReadoutControl({456.f, 532.f, 554.f, 546.f}, kDecidedLabelText,
                                                                 kDecidedValueText, [this] { return GetWidthDecision(); }));

  // ---- shades, last, over every section control
  addShade(kSmootherDisplayShadeRect, kSmootherShade, !ParamOn(*this, kSmootherActive));
  addShade(kSmootherKnobsShadeRect, kSmootherShade, !ParamOn(*this, kSmootherActive));
  addShade(kWidthShadeRect, kWidthShade, !ParamOn(*this, kWidthActive));
  addShade(kLimiterShadeRect, kLimiterShade, !ParamOn(*this, kLimiterActive));
  addShade(kBypassShadeRect, kBypassShade, ParamOn(*this, kBypass));
}

void Ulvaren::UpdateSectionsForParam(int paramIdx) {
  IGraphics* ui = Editor();
  if (ui == nullptr) return;
  switch (paramIdx) {
    case kWidthActive:
      SetSectionEnabled(*ui, kWidthShade, !ParamOn(*this, kWidthActive));
      break;
    case kLimiterActive:
      SetSectionEnabled(*ui, kLimiterShade, !ParamOn(*this, kLimiterActive));
      break;
    case kLimiterTruePeak:
      // The pill's value did not change, only its lock: a redraw, nothing sent.
      if (IControl* lookahead = ui->GetControlWithTag(kCtrlTagLookahead)) lookahead->SetDirty(false);
      if (IControl* note = ui->GetControlWithTag(kCtrlTagTruePeakNote)) note->Hide(!IsTruePeakOn());
      break;
    case kBypass:
    case kSmootherActive:
      // Either change shows both: turning Bypass off leaves the Smoother's shade while it is off.
      SetSectionEnabled(*ui, kSmootherShade, !ParamOn(*this, kSmootherActive));
      SetSectionEnabled(*ui, kBypassShade, ParamOn(*this, kBypass));
      break;
    default:
      break;
  }
}
