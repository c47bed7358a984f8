#pragma once
// Ulvaren, the module's one audio-effect class: one object per insert, holding the signal chain,
// the state shared by the audio callback, the idle handler and the editor, and the parameters.
//
// Threads: ProcessBlock on the host's audio thread; OnReset where the host sets up or stops
// processing (the latter maybe on the audio thread), never during ProcessBlock but maybe during
// an idle tick; OnIdle, the state calls, the editor and the host's controller calls on the main
// thread (the framework runs OnIdle under its host-call lock, so they never overlap);
// getGainReductionValueInDb on whatever thread the host polls from.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/icontrol.h"
#include "framework/iplug/wdl_string.h"
#include "framework/vst3/gain_reduction.h"
#include "framework/vst3/plug_vst3.h"
#include "src/plugin/analyzer_reading.h"
#include "src/plugin/host_track.h"
#include "src/plugin/params.h"
#include "src/plugin/preset_modified.h"
#include "src/plugin/signal_chain.h"
#include "src/presets/preset_entry.h"
#include "src/updates/update_check.h"
#include "src/updates/update_constants.h"
#include "src/updates/update_worker.h"

class Ulvaren final : public iplug::IPlugVST3, public Presonus::IGainReductionInfo {
 public:
  // The clock times the pauses between blocks; tests give their own.
  explicit Ulvaren(const iplug::InstanceInfo& info,
                   ulvaren::plugin::MonotonicClock clock = ulvaren::plugin::SteadyClockNanoseconds);
  ~Ulvaren() override;

  // --- VST 3 ------------------------------------------------------------------------------------
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override { return IPlugVST3::addRef(); }
  Steinberg::uint32 release() override { return IPlugVST3::release(); }
  // Looks for REAPER's host API in the context, then the framework's initialisation.
  Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
  // 0 while bypassed; else the largest reduction since the previous query, as negative dB.
  double getGainReductionValueInDb() override;

  // --- Framework overrides ------------------------------------------------------------------------
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
  void OnReset() override;
  void OnBypassedBlock() override;
  void OnIdle() override;
  bool SerializeState(iplug::IByteChunk& chunk) const override;
  int UnserializeState(const iplug::IByteChunk& chunk, int startPos) override;
  void OnUIOpen() override;
  void OnUIClose() override;
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source = iplug::kUnknown) override;
  bool ConstrainEditorResize(int& width, int& height) const override;
  // The host resized the window holding the open editor: the drawing scales to fit the
  // constrained size, without asking the host again. Nothing without an open editor.
  void OnParentWindowResize(int width, int height) override;

  // --- For the editor and the preset store (main thread) ---------------------------------------
  // Sets a parameter from its plain value and tells the host, as an editor control does.
  void SetParameterFromEditor(int paramIdx, double plainValue);
  // Moves the other one of Limiter Threshold and Limiter Ceiling with an editor edit of paramIdx.
  void ApplyThresholdCeilingLink(int paramIdx);
  ulvaren::plugin::ParameterSnapshot GetParamValues() const;
  // Editor thread: the analyser reading for the Smoother display, and its largest attenuation.
  ulvaren::plugin::SmootherAnalyzerReading GetSmootherAnalyzerReading() { return mChain.Analyzer().Read(); }
  float GetMaxAttenuation() const;
  // The output meter's ceiling line: Limiter Ceiling in dB.
  float GetCeilingDb() const { return static_cast<float>(GetParam(kLimiterCeiling)->Value()); }
  std::string GetCurrentPresetName() const;
  bool IsCurrentPresetModified() const { return mPresetState.IsModified(); }

  // --- Preset operations: the preset bar's callbacks, and the idle tick's deferred save (main
  // thread). Failures show a message box while the editor is open; listing never reports.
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
  int GetAccentColorIndex() const { return mAccentColorIndex.load(std::memory_order_relaxed); }

  // --- Window scale and accent colour (main thread; ulvaren_window.cpp) --------------------------
  // An index outside 0..5 becomes 0; a change makes the next idle tick lay the editor out anew.
  void SetAccentColorIndex(int index);
  // The accent's row, or for "DAW color" the host's track colour brought to a luma of 47..200.
  iplug::igraphics::IColor GetAccentColor(int alpha) const;
  // 1 for the 880 x 628 design size: the open editor's, else the stored window size's.
  float GetWindowScale() const;
  // The open editor takes the scale (within the size limits) and asks the host for the window's
  // size; nothing while the editor is closed, or for a scale that is no positive finite number.
  void SetWindowScale(float scale);
  // The settings menu's choice of a window scale.
  void OnWindowScaleChosen(float scale) { SetWindowScale(scale); }
  // [main thread] The instance's update check; the update pill polls its published state.
  halvorsk::updates::UpdateCheck* GetUpdateCheck() const { return mUpdateCheck.get(); }
  std::int32_t GetTrackColor() const { return mTrackColor; }
  const WDL_String& GetTrackTitle() const { return mTrackTitle; }
  void SetDeltaView(bool on) { mDeltaView.store(on, std::memory_order_relaxed); }
  bool IsDeltaView() const { return mDeltaView.load(std::memory_order_relaxed); }
  // Layout step (editor thread): the Smoother display over its place in the SMOOTHER panel, with
  // the accent and the fine (grid) and tiny (node number) text styles; returns the control.
  iplug::igraphics::IControl* AttachSmootherDisplay(iplug::igraphics::IGraphics* graphics,
                                                    const iplug::igraphics::IColor& accent,
                                                    const iplug::igraphics::IText& fine,
                                                    const iplug::igraphics::IText& tiny);
  // Layout steps (editor thread) for the SMOOTHER panel's small controls, each over its place,
  // with the layout's named styles and colours; each returns the control. The node readout beside
  // the title (readout dim, readout white, faint, readout entry); the CUT readout, attached before
  // the display, whose last reading it shows (small dim, cut value); the DELTA latch (pill, accent);
  // the node chips under the knobs (small white, accent, faint, white, dim).
  iplug::igraphics::IControl* AttachNodeReadout(iplug::igraphics::IGraphics* graphics,
                                                const iplug::igraphics::IText& readoutDim,
                                                const iplug::igraphics::IText& readoutWhite,
                                                const iplug::igraphics::IColor& faint,
                                                const iplug::igraphics::IText& readoutEntry);
  iplug::igraphics::IControl* AttachCutReadout(iplug::igraphics::IGraphics* graphics,
                                               const iplug::igraphics::IText& smallDim,
                                               const iplug::igraphics::IText& cutValue);
  iplug::igraphics::IControl* AttachDeltaLatch(iplug::igraphics::IGraphics* graphics,
                                               const iplug::igraphics::IText& pill,
                                               const iplug::igraphics::IColor& accent);
  iplug::igraphics::IControl* AttachNodeChips(iplug::igraphics::IGraphics* graphics,
                                              const iplug::igraphics::IText& smallWhite,
                                              const iplug::igraphics::IColor& accent,
                                              const iplug::igraphics::IColor& faint,
                                              const iplug::igraphics::IColor& white,
                                              const iplug::igraphics::IColor& dim);
  // Any thread: the width readouts of the latest block.
  const ulvaren::plugin::SignalChain& Chain() const { return mChain; }
  // Editor thread: the decision readout's (label, value), from the latest block.
  std::pair<std::string, std::string> GetWidthDecision() const;
  // Editor thread: Limiter True Peak is on, which holds Lookahead on (the LOOKAHEAD pill's lock).
  bool IsTruePeakOn() const;

 protected:
  void OnTerminate() override;

 private:
  iplug::IEditorView* MakeGraphics();
  // The open editor's graphics context, or null.
  iplug::igraphics::IGraphics* Editor() const;
  void SyncControls(int paramIdx);
  void ForgetShownTexts();
  void LayoutFunc(iplug::igraphics::IGraphics* graphics);
  // The whole editor, into a context without controls (ulvaren_layout.cpp); its three section
  // panels and their shades (ulvaren_sections.cpp).
  void LayoutUI(iplug::igraphics::IGraphics* graphics);
  void AttachSections(iplug::igraphics::IGraphics* graphics);
  // The update pill's new rectangle (empty: no pill): the header's title makes room for it.
  void OnUpdatePillResized(const iplug::igraphics::IRECT& pill);
  // With an open editor: the shades, the LOOKAHEAD pill and its note follow a parameter's change.
  void UpdateSectionsForParam(int paramIdx);
  void UpdateTrack();
  // The track as the VST 3 channel context reports it.
  ulvaren::plugin::ChannelTrack ChannelContextTrack() const;
  void ReportLatency();
  void DoLoadPreset(const PresetEntry& entry);
  void DoSavePreset(const std::string& name, bool confirm);
  void DoDeletePreset(const PresetEntry& entry);
  // A save that wrote nothing: the name and the modified mark as they were before it.
  void PutBackPresetState(std::string name, bool modified);
  // The window scale of a loaded preset's stored width; the open window resizes, a closed one
  // keeps the size for its next opening.
  void RestoreWindowScale(std::int32_t restoredWidth);

  // Members go in reverse order: the texts first, then the update worker (stopped and joined),
  // the preset state, and the chain with its Smoother last; the framework base after them.
  ulvaren::plugin::SignalChain mChain;
  // Written by the limiter's preparation in OnReset, read by OnIdle.
  std::atomic<int> mLimiterLatency{72};
  // OnReset -> OnIdle: the latency changed and the host must be told.
  std::atomic<bool> mLatencyChanged{false};
  // Editor thread -> audio thread, read once per block.
  std::atomic<bool> mEditorOpen{false};
  std::atomic<bool> mDeltaView{false};
  std::int32_t mSelectedNode = 3;  // shared by the editor's node controls
  double mLinkLastThreshold = 0.0;
  double mLinkLastCeiling = -0.3;
  bool mLinkBusy = false;  // the link is moving a parameter itself
  float mScreenScale = 1.0f;

  mutable std::mutex mPresetMutex;  // guards mCurrentPresetName
  std::string mCurrentPresetName;
  ulvaren::plugin::PresetModifiedState mPresetState;
  std::optional<std::string> mPendingPresetName;  // saved at the next idle tick
  std::int32_t mRestoredEditorWidth = 0;
  std::int32_t mRestoredEditorHeight = 0;

  // The worker is stopped and joined before anything above goes; the plug-in's reference to the
  // check is released first, so the check itself ends with the worker's task, after its last run.
  std::unique_ptr<halvorsk::updates::UpdateWorker> mUpdateWorker;
  std::shared_ptr<halvorsk::updates::UpdateCheck> mUpdateCheck;  // also read by the update pill

  // 0..5; 5 follows the host's track colour. Written by exchange (menu, state restore).
  std::atomic<std::int32_t> mAccentColorIndex{5};
  // The editor must be laid out again with a new accent colour; taken by the idle tick.
  std::atomic<bool> mAccentColorChanged{false};
  std::int32_t mTrackColor = -1;
  WDL_String mTrackTitle;
  std::optional<std::string> mTitleShown;  // what the header control shows; none: not filled yet
  std::string mStatusText;
  ulvaren::plugin::ReaperHost mReaperHost;
};

// The class's create function for the factory: the new instance's IAudioProcessor interface, or
// null when it could not be made. Instances are constructed one at a time across the process.
Steinberg::FUnknown* MakePlug(void* context);
