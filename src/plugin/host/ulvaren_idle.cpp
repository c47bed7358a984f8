// The idle handler of Ulvaren [idle tick]: the track, the accent's rebuild, the header's title, a
// deferred preset save, the modified mark, the latency report, the status line and the meters,
// every 20 ms on whatever thread the framework's idle timer runs. What the open editor shows of
// these it takes through the class's layout-room steps (layout/ulvaren_readouts.cpp).
#include "framework/igraphics/igraphics.h"
#include "src/plugin/audio/settings_builders.h"
#include "src/plugin/host/host_track.h"
#include "src/plugin/product.h"
#include "src/plugin/ulvaren.h"

using namespace ulvaren::plugin;
using iplug::igraphics::IGraphics;

void Ulvaren::OnIdle() {
  IGraphics* ui = Editor();
  if (ui != nullptr) mScreenScale = ui->GetPlatformWindowScale();
  UpdateTrack();

  // A changed accent colour lays the open editor out anew; closed, its next opening uses it.
  if (mAccentColorChanged.exchange(false, std::memory_order_relaxed) && ui != nullptr) {
    ui->RemoveAllControls();
    if (mLayoutFunc) mLayoutFunc(ui);
    SendCurrentParamValuesFromDelegate();
    ui->SetAllControlsDirty();
    ForgetShownTexts();
  }
  if (ui != nullptr) ShowTrackTitle(*ui);

  if (mPendingPresetName) {
    // Taken out first, so the save runs once whatever happens while its question is open.
    const std::string name = std::move(*mPendingPresetName);
    mPendingPresetName.reset();
    SavePreset(name, true);
    // The question's modal loop runs the host's events, which may have closed the editor.
    ui = Editor();
  }

  // A restore, load or save may have named another preset (a host's restore tells the preset bar
  // nothing else); a newly set modified mark changes its name too.
  const bool snapshotTaken = mPresetState.IsSnapshotPending();
  if ((mPresetState.Tick(GetParamValues(), !GetCurrentPresetName().empty()) || snapshotTaken) && ui != nullptr) {
    ui->SetAllControlsDirty();
  }

  // The host's bypass needs nothing here: the framework's pass-through path asks the audio thread
  // for a reset itself (OnBypassedBlock).
  ReportLatency();

  if (ui != nullptr) FeedEditorReadouts(*ui);
}

ChannelTrack Ulvaren::ChannelContextTrack() const { return {GetChannelName(), GetChannelIndex(), GetChannelColor()}; }

void Ulvaren::UpdateTrack() {
  const ChannelTrack channel = ChannelContextTrack();
  if (mAccentColorIndex.load(std::memory_order_relaxed) == kAccentFollowsTrack) {
    const std::int32_t rgb = TrackColor(mReaperHost, channel);
    if (rgb != mTrackColor) {
      mTrackColor = rgb;
      mAccentColorChanged.store(true, std::memory_order_relaxed);
    }
  }
  const std::string title = TrackTitle(mReaperHost, channel);
  if (title != mTrackTitle.Get()) mTrackTitle.Set(title.c_str());
}

void Ulvaren::ReportLatency() {
  const int latency = LatencyFor(ReadParameterValues(*this), mLimiterLatency.load(std::memory_order_relaxed));
  // When the two differ the flag stays for the next tick, which reports the same latency again.
  if (latency != GetLatency() || mLatencyChanged.exchange(false, std::memory_order_relaxed)) {
    IPlugProcessor::SetLatency(latency);
    SetLatency(latency);
  }
}
