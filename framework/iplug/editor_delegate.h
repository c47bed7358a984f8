#pragma once
// The editor's view of the plug-in: the parameter list, the editor size and its limits, the calls
// through which controls change parameters, the change notifications, and the message boxes.
//
// Threads: everything here is [host-call lock] (the editor's own steps, the view's host calls and
// the idle tick) unless a comment says otherwise. Parameter values themselves are atomics
// (IParam), read anywhere.

#include <atomic>
#include <memory>
#include <vector>

#include "framework/iplug/iplug_types.h"
#include "framework/iplug/message_box.h"
#include "framework/iplug/param.h"

namespace iplug {

namespace igraphics {
class IGraphics;
}

class IEditorDelegate {
 public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  // [any] (the list never changes size). Null for an index outside 0 .. NParams() - 1.
  IParam* GetParam(int paramIdx);
  const IParam* GetParam(int paramIdx) const;
  int NParams() const { return static_cast<int>(mParams.size()); }

  // --- Calls from the editor's controls [editor] ----------------------------------------------

  // A control sets a parameter: the value is stored, then OnParamChangeUI(kUI). The plug-in API
  // base adds telling the host and OnParamChange; call it between Begin... and End....
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  // Open and close one host gesture around SendParameterValueFromUI calls (press ... release).
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx);
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx);

  // --- Mirroring values into the editor --------------------------------------------------------

  // The editor's controls of the parameter show the value; then OnParamChangeUI(kDelegate). The
  // parameter keeps its value and the host is not told.
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);
  // SendParameterValueFromDelegate with every parameter's current value, in index order.
  void SendCurrentParamValuesFromDelegate();

  // --- Notifications the plug-in overrides ------------------------------------------------------

  // After any parameter change, whatever its source; an [audio] change arrives at the next idle
  // tick.
  virtual void OnParamChangeUI(int paramIdx, EParamSource source = kUnknown);
  // The editor was made and laid out (OnUIOpen) / is about to be destroyed (OnUIClose). The
  // default OnUIOpen shows every current value in the controls.
  virtual void OnUIOpen();
  virtual void OnUIClose() {}

  // --- The editor window ------------------------------------------------------------------------

  // Creates the editor inside the host's parent window; returns the platform window or null.
  // The base has no editor; the graphics layer's delegate overrides both.
  virtual void* OpenWindow(void* parent);
  virtual void CloseWindow() {}
  // The graphics context while the editor is open, else null.
  virtual igraphics::IGraphics* GetUI() { return nullptr; }

  // The stored editor size in window pixels: what the next opening uses and what the state saves.
  // [any] for the getters: atomic, so a reader on another thread sees a whole value.
  int GetEditorWidth() const { return mEditorWidth.load(std::memory_order_relaxed); }
  int GetEditorHeight() const { return mEditorHeight.load(std::memory_order_relaxed); }
  void SetEditorSize(int width, int height);
  void SetSizeConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight);
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }

  // Before every resize, the proposed size may be adjusted in place; true when it was acceptable
  // as proposed. The default clips to the limits (a limit of 0 or less does not apply).
  virtual bool ConstrainEditorResize(int& width, int& height) const;
  // The host resized the window that holds the editor. The default stores the size.
  virtual void OnParentWindowResize(int width, int height);
  // No editor is open, and the next opens on a screen of this scale (a usable one, screen_scale.h):
  // the binding says so before it reports or takes a size, so the stored size can follow the
  // screen. The default keeps the stored size as it is.
  virtual void OnScreenScaleBeforeOpening(float screenScale) { (void)screenScale; }
  // The graphics layer resized the editor to this window size; with needsPlatformResize the host
  // must resize its window too. The default stores the size and reports success.
  virtual bool EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize);

  // --- Message boxes ------------------------------------------------------------------------------

  MessageBoxService& GetMessageBoxService() { return mMessageBoxes; }
  EMsgBoxResult ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                               const MessageBoxCompletion& completion = nullptr) const {
    return mMessageBoxes.Show(text, caption, type, completion);
  }

 protected:
  // Hands the normalised value to the open editor's controls; nothing without an editor.
  virtual void SetControlsFromDelegate(int /*paramIdx*/, double /*normalizedValue*/) {}

 private:
  std::vector<std::unique_ptr<IParam>> mParams;
  std::atomic<int> mEditorWidth{0};
  std::atomic<int> mEditorHeight{0};
  int mMinWidth = 0;
  int mMaxWidth = 0;
  int mMinHeight = 0;
  int mMaxHeight = 0;
  MessageBoxService mMessageBoxes;
};

}  // namespace iplug
