#pragma once
// The plug-in base a host binding derives from: the host-side calls as virtual operations (the
// binding overrides them; tests record them), the parameter changes that come from the host, and
// the 20 ms idle timer that runs OnIdle ([idle tick]) on the source the binding attaches: the
// host's run loop when it offers one, else a thread of ours.
//
// Seams for the binding, with the tag of each (framework/iplug/thread_tags.h):
//   host-side calls, the binding overrides ([host-call lock]: editor gestures, preset loads,
//     idle ticks):
//     BeginInformHostOfParamChange / InformHostOfParamChange / EndInformHostOfParamChange,
//     InformHostOfParameterDetailsChange, EditorResize
//   host changes, the binding calls:
//     SetParameterFromHost ([host-call lock]), SetParameterFromHostProcessing ([audio]),
//     OnRestoreState ([host-call lock], after a successful state restore)
//   idle timer: AttachIdleTimer / DetachIdleTimer ([host-call lock]), SetDefaultTimerSource
//     ([any]); the binding may also call OnTimerTick itself, as an [idle tick]

#include <atomic>
#include <memory>

#include "framework/iplug/plugin_base.h"
#include "framework/iplug/timer.h"

namespace iplug {

class IPlugAPIBase : public IPluginBase, public ITimerClient {
 public:
  // The idle handler's period.
  static constexpr int kIdleTimerIntervalMs = 20;

  // Attaches the idle timer to the process-wide default source, when the binding has set one.
  // Under the factory's creation lock, as every plug-in constructor.
  explicit IPlugAPIBase(const Config& config);
  ~IPlugAPIBase() override;

  // --- Host-side calls [host-call lock] ------------------------------------------------------
  // The defaults do nothing: the plug-in then runs without a host, as in tests.

  // One gesture: Begin, any number of InformHostOfParamChange, End.
  virtual void BeginInformHostOfParamChange(int /*paramIdx*/) {}
  virtual void InformHostOfParamChange(int /*paramIdx*/, double /*normalizedValue*/) {}
  virtual void EndInformHostOfParamChange(int /*paramIdx*/) {}
  // Names, ranges or display texts of parameters changed; the host reads them again.
  virtual void InformHostOfParameterDetailsChange() {}
  // The host's window must take this size; true when it did. The default stores the size; an
  // override stores it (SetEditorSize) once the host took it.
  virtual bool EditorResize(int viewWidth, int viewHeight);

  // --- Editor calls, routed to the host [editor] ---------------------------------------------------

  // Stores the value, tells the host, then OnParamChange(kUI) and OnParamChangeUI(kUI).
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { BeginInformHostOfParamChange(paramIdx); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { EndInformHostOfParamChange(paramIdx); }
  // Stores the size; with needsPlatformResize, EditorResize asks the host first.
  bool EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize) override;

  // --- Changes from the host ------------------------------------------------------------------------

  // [host-call lock] (the host's controller side or generic editor). A value equal to the current
  // one does nothing; otherwise it is stored, OnParamChange(kHost), the editor's controls follow
  // and OnParamChangeUI(kHost). The host is not told back.
  void SetParameterFromHost(int paramIdx, double normalizedValue);
  // [audio], for the changes that come with a block (before ProcessBlock): stores the value and
  // calls OnParamChange(kHost, sampleOffset); lock-free and allocation-free. The editor and
  // OnParamChangeUI(kHost) follow at the next [idle tick].
  void SetParameterFromHostProcessing(int paramIdx, double normalizedValue, int sampleOffset);
  // [host-call lock], after the binding restored a state: the editor shows every current value.
  virtual void OnRestoreState() { SendCurrentParamValuesFromDelegate(); }

  // --- Idle timer -----------------------------------------------------------------------------------

  // [idle tick], every kIdleTimerIntervalMs while a timer source is attached.
  virtual void OnIdle() {}

  // [host-call lock] Runs the idle timer on this source (replacing any other); null detaches.
  // False when the source refused the timer (the instance then has none).
  bool AttachIdleTimer(ITimerSource* source);
  void DetachIdleTimer() { AttachIdleTimer(nullptr); }
  bool HasIdleTimer() const { return mTimerSource != nullptr; }
  // [idle tick], once per tick: hands the host's [audio] changes to the editor, then OnIdle.
  // A tick that arrives while one is running (a modal box inside OnIdle runs the host's loop)
  // is skipped.
  void OnTimerTick() override;

  // [any] The source new instances attach to; set by the binding before it creates instances,
  // and cleared before the source goes away.
  static void SetDefaultTimerSource(ITimerSource* source);
  static ITimerSource* GetDefaultTimerSource();

 private:
  void DeliverProcessingChanges();

  ITimerSource* mTimerSource = nullptr;
  bool mInTick = false;
  // [audio] -> [idle tick]: set by SetParameterFromHostProcessing, taken by exchange at the
  // idle tick. One flag per parameter, allocated with the instance.
  std::unique_ptr<std::atomic<bool>[]> mChangedByProcessing;
};

}  // namespace iplug
