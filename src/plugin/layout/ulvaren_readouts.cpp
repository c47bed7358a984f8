// What the idle tick shows in the open editor besides the parameters [idle tick]: the header's
// title, the status line and the Limiter's two meters. The host room asks for them by these two
// steps and knows nothing of the controls; each control is found by its tag at every tick, so a
// layout rebuilt or emptied since the last one is never reached through an old pointer.
#include <string>

#include "framework/igraphics/igraphics.h"
#include "framework/igraphics/stock_controls.h"
#include "src/editor/styles/editor_styles.h"
#include "src/plugin/host/host_track.h"
#include "src/plugin/layout/control_tags.h"
#include "src/plugin/layout/limiter_meter_feed.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;
using iplug::igraphics::IGraphics;
using iplug::igraphics::ITextControl;

namespace {

ITextControl* TextControl(IGraphics& ui, int tag) { return dynamic_cast<ITextControl*>(ui.GetControlWithTag(tag)); }

}  // namespace

void Ulvaren::ShowTrackTitle(IGraphics& ui) {
  ITextControl* title = TextControl(ui, kCtrlTagTitle);
  if (title == nullptr || mTitleShown == mTrackTitle.Get()) return;
  title->SetStr(TitleText());
  mTitleShown = mTrackTitle.Get();
}

void Ulvaren::FeedEditorReadouts(IGraphics& ui) {
  const int latency = GetLatency();
  const std::string status = StatusText(latency);
  if (ITextControl* line = TextControl(ui, kCtrlTagStatus); line != nullptr && status != mStatusText) {
    line->SetText(line->GetText().WithFGColor(latency > 0 ? editor_styles::kStatusLatencyColor
                                                          : editor_styles::kStatusColor));
    line->SetStr(status.c_str());
    mStatusText = status;
  }
  FeedLimiterMeters(ui, mChain.Meters());
}
