/*
 * RecordingPlugin sets up three parameters and overrides the host-notification, UI and idle hooks
 * so each appends a line to a shared Log. It can also install editor factories that hand out a
 * FakeView, which logs its own window calls and its destruction. Tests compare the Log with
 * expected sequences, so the order of entries is what they check.
 */
#pragma once
// A plug-in on the framework that records, in order, every host-side call, every notification
// and what its editor view is asked, as short texts such as "begin 3" or "ui 3 kUI".

#include <memory>
#include <string>
#include <vector>

#include "framework/iplug/plug_api_base.h"

namespace iplug::test_support {

using Log = std::vector<std::string>;

// Any value outside the named cases reads as kUnknown, the same as kUnknown itself.
inline const char* SourceName(EParamSource source) {
  switch (source) {
    case kReset: return "kReset";
    case kHost: return "kHost";
    case kPresetRecall: return "kPresetRecall";
    case kUI: return "kUI";
    case kDelegate: return "kDelegate";
    case kUnknown: break;
  }
  return "kUnknown";
}

// The editor's graphics context as the delegate sees it.
class FakeView : public IEditorView {
 public:
  FakeView(Log& log, bool windowOpens) : mLog(log), mWindowOpens(windowOpens) {}
  ~FakeView() override { mLog.push_back("view destroyed"); }

  // Returns its own address as the IGraphics type. The layout function below only compares it with
  // GetUI().
  igraphics::IGraphics* AsGraphics() override { return reinterpret_cast<igraphics::IGraphics*>(this); }
  void* OpenWindow(void* parent) override {
    mLog.push_back("window open");
    // Returning the parent counts as a window that opened, and null makes the open fail.
    return mWindowOpens ? parent : nullptr;
  }
  void CloseWindow() override { mLog.push_back("window close"); }
  void SetControlsFromDelegate(int paramIdx, double normalizedValue) override {
    mLog.push_back("controls " + std::to_string(paramIdx) + " " + std::to_string(normalizedValue));
  }

 private:
  Log& mLog;
  bool mWindowOpens;
};

class RecordingPlugin : public IPlugAPIBase {
 public:
  static constexpr int kNumParams = 3;  // 0 "Gain" -12..12 dB, 1 "On", 2 "Mode" (three texts)

  explicit RecordingPlugin(Log& log, Config config = DefaultConfig()) : IPlugAPIBase(config), mLog(log) {
    GetParam(0)->InitDouble("Gain", 0.0, -12.0, 12.0, 0.5, "dB");
    GetParam(1)->InitBool("On", true);
    GetParam(2)->InitEnum("Mode", 0, {"AUTO", "STEREO", "MONO"});
  }

  static Config DefaultConfig() {
    return Config{.nParams = kNumParams, .plugHasUI = true, .plugWidth = 880, .plugHeight = 628,
                  .plugMinWidth = 660, .plugMaxWidth = 1760, .plugMinHeight = 471, .plugMaxHeight = 1256};
  }

  // Installs make-graphics and layout functions that log and hand out a FakeView.
  void InstallEditor(bool windowOpens = true) {
    mMakeGraphicsFunc = [this, windowOpens]() -> IEditorView* {
      mLog.push_back("make graphics");
      // Each call allocates a new FakeView, and the "view destroyed" entry shows when it is freed.
      return new FakeView(mLog, windowOpens);
    };
    mLayoutFunc = [this](igraphics::IGraphics* graphics) {
      // Logs whether the graphics passed to layout is the one GetUI() reports at that moment.
      mLog.push_back(std::string("layout") + (graphics == GetUI() ? " on GetUI" : " elsewhere"));
    };
  }

  void BeginInformHostOfParamChange(int idx) override { Add("begin", idx); }
  void InformHostOfParamChange(int idx, double normalized) override {
    mLog.push_back("value " + std::to_string(idx) + " " + std::to_string(normalized));
  }
  void EndInformHostOfParamChange(int idx) override { Add("end", idx); }
  bool EditorResize(int w, int h) override {
    mLog.push_back("host resize " + std::to_string(w) + "x" + std::to_string(h));
    // Logs first and then forwards, so the base's resize handling still runs.
    return IPlugAPIBase::EditorResize(w, h);
  }

  void OnParamChange(int idx, EParamSource source, int sampleOffset) override {
    // A negative sample offset is left out of the text; otherwise it is logged as @offset.
    mLog.push_back("change " + std::to_string(idx) + " " + SourceName(source) +
                   (sampleOffset >= 0 ? " @" + std::to_string(sampleOffset) : ""));
  }
  void OnParamChangeUI(int idx, EParamSource source) override {
    mLog.push_back("ui " + std::to_string(idx) + " " + SourceName(source));
  }
  void OnUIOpen() override {
    mLog.push_back("OnUIOpen");
    IPlugAPIBase::OnUIOpen();
  }
  void OnUIClose() override { mLog.push_back("OnUIClose"); }
  void OnIdle() override {
    mLog.push_back("idle");
    // Optional hook that lets a test act from inside OnIdle, such as ticking the timer source
    // again.
    if (onIdle) onIdle();
  }

  std::function<void()> onIdle;

 private:
  void Add(const char* what, int idx) { mLog.push_back(std::string(what) + " " + std::to_string(idx)); }
  Log& mLog;
};

}  // namespace iplug::test_support
