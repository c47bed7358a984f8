// The editor's three section panels bound to the plug-in, and the shades, the LOOKAHEAD pill and
// its note following the parameters. [editor]

#include "framework/igraphics/igraphics.h"
#include "src/plugin/layout/control_tags.h"
#include "src/plugin/layout/section_panels.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;
using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;

namespace {

bool ParamOn(const Ulvaren& plug, int paramIdx) { return IsOn(plug.GetParam(paramIdx)->Value()); }

}  // namespace

void Ulvaren::AttachSections(IGraphics* graphics) {
  const IColor accent = GetAccentColor(255);

  SmootherPanelBinding smoother;
  smoother.selectedNode = &mSelectedNode;
  smoother.reading = [this] { return GetSmootherAnalyzerReading(); };
  smoother.maxAttenuationDb = [this] { return GetMaxAttenuation(); };
  smoother.isDeltaView = [this] { return IsDeltaView(); };
  smoother.setDeltaView = [this](bool on) { SetDeltaView(on); };
  AttachSmootherPanel(*graphics, accent, smoother);

  AttachDividers(*graphics);

  // A layout starts the link from the values as they are now.
  mLinkLastThreshold = GetParam(kLimiterThreshold)->Value();
  mLinkLastCeiling = GetParam(kLimiterCeiling)->Value();
  LimiterPanelBinding limiter;
  limiter.isTruePeakOn = [this] { return IsTruePeakOn(); };
  limiter.ceilingDb = [this] { return GetCeilingDb(); };
  limiter.clock = mChain.Clock();
  AttachLimiterPanel(*graphics, accent, limiter);

  AttachWidthPanel(*graphics, accent, [this] { return GetWidthDecision(); });

  ShadeStates shades;
  shades.smootherOff = !ParamOn(*this, kSmootherActive);
  shades.widthOff = !ParamOn(*this, kWidthActive);
  shades.limiterOff = !ParamOn(*this, kLimiterActive);
  shades.bypassed = ParamOn(*this, kBypass);
  AttachShades(*graphics, shades);
}

void Ulvaren::UpdateSectionsForParam(int paramIdx) {
  IGraphics* ui = Editor();
  if (ui == nullptr) return;
  switch (paramIdx) {
    case kWidthActive:
      SetShadeGroupShown(*ui, kWidthShadeGroup, !ParamOn(*this, kWidthActive));
      break;
    case kLimiterActive:
      SetShadeGroupShown(*ui, kLimiterShadeGroup, !ParamOn(*this, kLimiterActive));
      break;
    case kLimiterTruePeak:
      // The pill's value did not change, only its lock: a redraw, nothing sent.
      if (IControl* lookahead = ui->GetControlWithTag(kCtrlTagLookahead)) lookahead->SetDirty(false);
      if (IControl* note = ui->GetControlWithTag(kCtrlTagTruePeakNote)) note->Hide(!IsTruePeakOn());
      break;
    case kBypass:
    case kSmootherActive:
      // Either change shows both: turning Bypass off leaves the Smoother's shade while it is off.
      SetShadeGroupShown(*ui, kSmootherShadeGroup, !ParamOn(*this, kSmootherActive));
      SetShadeGroupShown(*ui, kBypassShadeGroup, ParamOn(*this, kBypass));
      break;
    default:
      break;
  }
}
