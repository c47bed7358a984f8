#pragma once
// Ulvaren, the module's one audio-effect class: one object per insert, holding the signal chain,
// the state shared by the audio callback, the idle handler and the editor, and the parameters.
//
// Threads: the tags of framework/iplug/thread_tags.h. Here [audio] is ProcessBlock and
// OnBypassedBlock with what they run, [reset] is OnReset, [idle tick] is OnIdle, and the preset
// operations are [host-call lock] steps as well: the preset bar's ([editor]) and the idle tick's.
//
// The class's files follow its rooms: audio/ (the callback), host/ (idle tick, track, window),
// state/ (chunk, presets), layout/ (the editor's content and its edits, and what the idle tick
// shows in it: the host room includes nothing of the editor).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/irect.h"
#include "framework/iplug/wdl_string.h"
#include "framework/vst3/gain_reduction.h"
#include "framework/vst3/plug_vst3.h"
#include "src/platform/monotonic_clock.h"
#include "src/plugin/audio/signal_chain.h"
#include "src/plugin/host/host_track.h"
#include "src/plugin/params/params.h"
#include "src/plugin/state/preset_modified.h"
#include "src/presets/preset_entry.h"
#include "src/updates/update_check.h"
#include "src/updates/update_worker.h"

namespace iplug::igraphics {
class IGraphics;
}  // namespace iplug::igraphics

class Ulvaren final : public iplug::IPlugVST3, public Presonus::IGainReductionInfo {
 public:
  // Under the factory's creation lock. The clock times the pauses between blocks and the editor's
  // meters and readouts; tests give their own.
  explicit Ulvaren(const iplug::InstanceInfo& info,
                   halvorsk::platform::MonotonicClock clock = halvorsk::platform::SteadyClockNanoseconds);
  ~Ulvaren() override;

  // --- VST 3 ------------------------------------------------------------------------------------
  // [any]
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return IPlugVST3::addRef(); }
  Steinberg::uint32 release() override { return IPlugVST3::release(); }
  // [host-call lock] Looks for REAPER's host API in the context, then the framework's
  // initialisation.
  Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
  // [any] 0 while bypassed; else the largest reduction since the previous query, as negative dB.
  double getGainReductionValueInDb() override;

  // --- Framework overrides ------------------------------------------------------------------------
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;  // [audio]
  void OnBypassedBlock() override;                                             // [audio]
  void OnReset() override;                                                     // [reset]
  void OnIdle() override;  // [idle tick]
  // [host-call lock]
  bool SerializeState(iplug::IByteChunk& chunk) const override;
  int UnserializeState(const iplug::IByteChunk& chunk, int startPos) override;
  void OnUIOpen() override;
  void OnUIClose() override;
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source = iplug::kUnknown) override;
  bool ConstrainEditorResize(int& width, int& height) const override;
  // The host resized the window holding the open editor: the drawing scales to fit the
  // constrained size, without asking the host again. Nothing without an open editor.
  void OnParentWindowResize(int width, int height) override;
  // Closed: the stored size moves to the screen the editor opens on next, its window scale kept,
  // as a state saved on one screen and restored on the other would.
  void OnScreenScaleBeforeOpening(float screenScale) override;

  // --- Parameters as the editor and the preset operations change them [host-call lock] ----------
  // Sets a parameter from its plain value and tells the host, as an editor control does.
  void SetParameterFromEditor(int paramIdx, double plainValue);
  // Moves the other one of Limiter Threshold and Limiter Ceiling with an editor edit of paramIdx.
  void ApplyThresholdCeilingLink(int paramIdx);
  ulvaren::plugin::ParameterSnapshot GetParamValues() const;

  // --- Preset operations: the preset bar's callbacks, and the idle tick's deferred save ---------
  // [host-call lock] Failures show a message box while the editor is open; listing never reports.
  std::vector<PresetEntry> ListPresets() const;  // sorted by name; empty when listing fails
  std::vector<std::string> ListPresetNames() const;
  void LoadPreset(const PresetEntry& entry);
  void LoadPresetByName(const std::string& name);  // no preset of that name: nothing
  // confirm: ask before replacing the file of an existing preset of that name.
  void SavePreset(const std::string& name, bool confirm);
  // Saves at once, or, when another preset of that name exists, asks at the next idle tick.
  void SavePresetAs(const std::string& name);
  void DeletePreset(const PresetEntry& entry);
  void DeletePresetByName(const std::string& name);
  bool IsCurrentPresetModified() const { return mPresetState.IsModified(); }
  // [any]
  std::string GetCurrentPresetName() const;

  // --- Window scale and accent colour [host-call lock] -------------------------------------------
  // [any]
  int GetAccentColorIndex() const { return mAccentColorIndex.load(std::memory_order_relaxed); }
  // An index outside 0..5 becomes 0; a change makes the next idle tick lay the editor out anew.
  void SetAccentColorIndex(int index);
  // The accent's row, or for "DAW color" the host's track colour brought to a luma of 47..200.
  iplug::igraphics::IColor GetAccentColor(int alpha) const;
  // 1 for the 880 x 628 design size: the open editor's, else the stored window size's.
  float GetWindowScale() const;
  // The open editor takes the scale (within the size limits: 0 or below asks for the smallest)
  // and asks the host for the window's size; nothing while the editor is closed, or for a scale
  // that is not finite.
  void SetWindowScale(float scale);
  // The settings menu's choice of a window scale.
  void OnWindowScaleChosen(float scale) { SetWindowScale(scale); }
  // The track the host reported last: 0xRRGGBB or -1, and the header's title (empty: none).
  std::int32_t GetTrackColor() const { return mTrackColor; }
  const WDL_String& GetTrackTitle() const { return mTrackTitle; }

  // --- What the editor's controls read and set [editor] ---------------------------------------
  // The analyser reading for the Smoother display, and its largest attenuation (the CUT readout).
  SmootherAnalyzerReading GetSmootherAnalyzerReading() { return mChain.Analyzer().Read(); }
  float GetMaxAttenuation() const;
  // The output meter's ceiling line: Limiter Ceiling in dB.
  float GetCeilingDb() const { return static_cast<float>(GetParam(kLimiterCeiling)->Value()); }
  // The decision readout's (label, value), from the latest block.
  std::pair<std::string, std::string> GetWidthDecision() const;
  // Limiter True Peak is on, which holds Lookahead on (the LOOKAHEAD pill's lock).
  bool IsTruePeakOn() const;
  // The DELTA latch; the audio thread reads it once per block.
  void SetDeltaView(bool on) { mDeltaView.store(on, std::memory_order_relaxed); }
  bool IsDeltaView() const { return mDeltaView.load(std::memory_order_relaxed); }
  // The instance's update check; the update pill polls its published state under the check's lock.
  halvorsk::updates::UpdateCheck* GetUpdateCheck() const { return mUpdateCheck.get(); }
  // [any] The signal chain's readouts (width decision, meters, the analyser).
  const ulvaren::plugin::SignalChain& Chain() const { return mChain; }

 protected:
  void OnTerminate() override;  // [host-call lock]

 private:
  // [host-call lock]
  iplug::IEditorView* MakeGraphics();
  // The open editor's graphics context, or null.
  iplug::igraphics::IGraphics* Editor() const;
  void SyncControls(int paramIdx);
  void ForgetShownTexts();
  // The header's title: the track's, or the product's while the host names no track.
  const char* TitleText() const;
  // [editor] The whole editor, into a context without controls (layout/ulvaren_layout.cpp); its
  // three section panels and their shades (layout/ulvaren_sections.cpp).
  void LayoutFunc(iplug::igraphics::IGraphics* graphics);
  void LayoutUI(iplug::igraphics::IGraphics* graphics);
  void AttachSections(iplug::igraphics::IGraphics* graphics);
  // [editor] The update pill's new rectangle (empty: no pill): the header's title makes room.
  void OnUpdatePillResized(const iplug::igraphics::IRECT& pill);
  // [host-call lock] (OnParamChangeUI) With an open editor: the shades, the LOOKAHEAD pill and its
  // note follow a parameter's change.
  void UpdateSectionsForParam(int paramIdx);
  // [idle tick] The host's track now: its title, and its colour while the accent follows it.
  void UpdateTrack();
  // [idle tick] The open editor's header title follows the track (once per change, and once per
  // layout); after the latency report, its status line shows the latency and the Limiter meters
  // take the audio thread's maxima (layout/ulvaren_readouts.cpp).
  void ShowTrackTitle(iplug::igraphics::IGraphics& ui);
  void FeedEditorReadouts(iplug::igraphics::IGraphics& ui);
  // [host-call lock] The track as the VST 3 channel context reports it.
  ulvaren::plugin::ChannelTrack ChannelContextTrack() const;
  // [idle tick] Tells the host the latency of the parameters and the Limiter's lookahead when it
  // changed, or when a reset asked for it (mLatencyChanged).
  void ReportLatency();
  // [host-call lock] The preset operations' work, from the preset bar's events and (a save) the
  // idle tick's deferred save; their callers above turn a failure into a message.
  void DoLoadPreset(const PresetEntry& entry);
  void DoSavePreset(const std::string& name, bool confirm);
  void DoDeletePreset(const PresetEntry& entry);
  // [host-call lock] A save that wrote nothing: the name and the modified mark as they were before it.
  void PutBackPresetState(std::string name, bool modified);
  // [host-call lock] The window scale of a loaded preset's stored width; the open window resizes,
  // a closed one keeps the size for its next opening.
  void RestoreWindowScale(std::int32_t restoredWidth);
  // [host-call lock] Closed: a size without the screen's scale (as a state stores it, both sides
  // > 0) becomes the stored window size at mScreenScale, within the size rules.
  void StoreDesignSizeForOpening(std::int32_t width, std::int32_t height);

  // Members go in reverse order: the texts first, then the update worker (stopped and joined),
  // the preset state, and the chain with its Smoother last; the framework base after them.

  // [audio] Process, [reset] Prepare, [any] its readouts.
  ulvaren::plugin::SignalChain mChain;
  // [reset] -> [host-call lock]: the Limiter's lookahead length, and that the latency changed and
  // the host must be told at the next idle tick.
  std::atomic<int> mLimiterLatency{72};
  std::atomic<bool> mLatencyChanged{false};
  // [host-call lock] -> [audio], read once per block: the editor is open (feed its meters and
  // display), and the DELTA latch ([editor]).
  std::atomic<bool> mEditorOpen{false};
  std::atomic<bool> mDeltaView{false};
  // [editor] The node the SMOOTHER panel's node controls share; outlives every layout.
  std::int32_t mSelectedNode = 3;
  // [host-call lock] The link's last-seen Threshold and Ceiling, and whether the link is moving a
  // parameter itself.
  double mLinkLastThreshold = 0.0;
  double mLinkLastCeiling = -0.3;
  bool mLinkBusy = false;
  // [host-call lock] The screen's scale as the open editor saw it last (1 before any opening).
  float mScreenScale = 1.0f;

  // Guards mCurrentPresetName, so that GetCurrentPresetName may be called from [any]; its writers
  // (preset operations, state restore) hold the host-call lock too. Held for a copy only.
  mutable std::mutex mPresetMutex;
  std::string mCurrentPresetName;
  // [host-call lock]
  ulvaren::plugin::PresetModifiedState mPresetState;
  std::optional<std::string> mPendingPresetName;  // saved at the next idle tick
  std::int32_t mRestoredEditorWidth = 0;           // the size the latest restored chunk stored
  std::int32_t mRestoredEditorHeight = 0;

  // The worker is stopped and joined before anything above goes; the plug-in's reference to the
  // check is released first, so the check itself ends with the worker's task, after its last run.
  std::unique_ptr<halvorsk::updates::UpdateWorker> mUpdateWorker;
  std::shared_ptr<halvorsk::updates::UpdateCheck> mUpdateCheck;  // also read by the update pill

  // 0..5; 5 follows the host's track colour. [host-call lock] writes by exchange (menu, state
  // restore), [any] reads.
  std::atomic<std::int32_t> mAccentColorIndex{5};
  // The editor must be laid out again with a new accent colour; raised by the menu, a restore or
  // a new track colour, taken by the idle tick ([host-call lock] on both sides).
  std::atomic<bool> mAccentColorChanged{false};
  // [host-call lock] The track as the idle tick saw it last, and what the header and the status
  // line show now (none: the title control not filled yet since the layout).
  std::int32_t mTrackColor = -1;
  WDL_String mTrackTitle;
  std::optional<std::string> mTitleShown;
  std::string mStatusText;
  ulvaren::plugin::ReaperHost mReaperHost;
};

// The class's create function for the factory: the new instance's IAudioProcessor interface, or
// null when it could not be made. Instances are constructed one at a time across the process.
Steinberg::FUnknown* MakePlug(void* context);
