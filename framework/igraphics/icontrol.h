#pragma once
// IControl: the base of everything attached to IGraphics. A control has a draw rectangle
// (mRECT), a target rectangle for the mouse (mTargetRECT), an optional parameter and a
// normalised value 0..1 per value index. [editor] only (framework/iplug/thread_tags.h).

#include <functional>
#include <string>
#include <vector>

#include "framework/igraphics/icolor.h"
#include "framework/igraphics/imouse.h"
#include "framework/igraphics/ipopupmenu.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/itext.h"
#include "framework/igraphics/text_entry_ending.h"

namespace iplug {
class IEditorDelegate;
class IParam;
}  // namespace iplug

namespace iplug::igraphics {

class IGraphics;
class IControl;

inline constexpr int kNoParameter = -1;
inline constexpr int kNoTag = -1;
inline constexpr int kNoValIdx = -1;

// Typed characters a text entry takes unless the control sets its own limit.
inline constexpr int kDefaultTextEntryLength = 32;

using IActionFunction = std::function<void(IControl* control)>;
using IControlFunction = std::function<void(IControl* control)>;

class IControl {
 public:
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction action = nullptr);
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;
  virtual ~IControl() = default;

  // Drawing: clipped to mRECT, in design pixels.
  virtual void Draw(IGraphics& g) = 0;
  // Once a frame, for every control, hidden ones too, before any is asked anything: where a control
  // takes its frame's state (a live reading, a hold that moves on, a change it polls), so that the
  // questions below only ask.
  virtual void OnFrame() {}
  // Asked of every control, hidden ones too, once per frame; true draws it this frame.
  virtual bool IsDirty() { return mDirty; }
  // Asked once a frame of a shown control that IsDirty said true of, before anything is drawn:
  // true when it would draw exactly the pixels it drew last. Where those still stand (it was shown
  // in the last frame, the frame does not redraw everything, the drawing log is off) they stay in
  // the back buffer and its area is neither redrawn nor sent on its account. For controls dirty at
  // every frame whose picture seldom changes; Draw may still come in the same frame (an area it
  // shares with another control) and must then draw that same picture.
  virtual bool IsPictureUnchanged() { return false; }
  // The part of the rectangle (design pixels) that Draw covers with opaque pixels whatever lies
  // beneath, at every scale; what is drawn before it there is left out of the frame. Empty by
  // default.
  virtual IRECT GetOpaqueBounds() const { return {}; }
  virtual bool IsHit(float x, float y) const { return mTargetRECT.Contains(x, y); }
  // The rectangles changed (SetTargetAndDrawRECTs, SetRECT).
  virtual void OnResize() {}
  // Called once the control is attached and knows its IGraphics.
  virtual void OnAttached() {}

  // Mouse, in design pixels. The framework captures the pressed control until the release and,
  // for a control bound to a parameter, brackets press..release with one host gesture.
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod) { (void)x; (void)y; (void)mod; }
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod) { (void)x; (void)y; (void)mod; }
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) {
    (void)x; (void)y; (void)dX; (void)dY; (void)mod;
  }
  // By default a double-click is taken as a second press.
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod) { OnMouseDown(x, y, mod); }
  virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) {
    (void)x; (void)y; (void)mod; (void)d;
  }
  // Every movement over the control while mouse-over events are on; keeps mMouseIsOver.
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();

  // menu is nullptr when the menu was dismissed without a choice.
  virtual void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) { (void)menu; (void)valIdx; }
  // Enter or focus loss in a text entry this control opened; Escape calls neither. The first also
  // says how the entry closed, and by default hands the text on to the second: a control that
  // overrides only OnTextEntryCompletion commits on both endings.
  virtual void OnTextEntryEnded(const char* str, int valIdx, const TextEntryEnding& ending) {
    (void)ending;
    OnTextEntryCompletion(str, valIdx);
  }
  virtual void OnTextEntryCompletion(const char* str, int valIdx) { (void)str; (void)valIdx; }

  virtual void SetText(const IText& text) { mText = text; SetDirty(false); }
  const IText& GetText() const { return mText; }

  // A value that arrives from the plug-in: shown, never sent back.
  virtual void SetValueFromDelegate(double value, int valIdx = 0);
  // A value the user set (a typed value): shown and sent to the host.
  virtual void SetValueFromUserInput(double value, int valIdx = 0);
  void SetValue(double value, int valIdx = 0);
  double GetValue(int valIdx = 0) const;
  int NVals() const { return static_cast<int>(mValues.size()); }

  // Marks for redrawing. With triggerAction the value of valIdx (every value for kNoValIdx) goes
  // to the host, the other controls of the parameter follow it, and the action function runs.
  virtual void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx);
  void SetClean() { mDirty = false; }

  virtual void Hide(bool hide);
  bool IsHidden() const { return mHide; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  void SetDisabled(bool disabled) { mDisabled = disabled; SetDirty(false); }
  bool IsDisabled() const { return mDisabled; }
  bool GetMouseIsOver() const { return mMouseIsOver; }

  const IRECT& GetRECT() const { return mRECT; }
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  void SetRECT(const IRECT& bounds);
  void SetTargetRECT(const IRECT& bounds);
  // Both rectangles at once; the mouse-over state is cleared.
  void SetTargetAndDrawRECTs(const IRECT& bounds);

  int GetParamIdx() const { return mParamIdx; }
  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }

  void SetBlend(const IBlend& blend) { mBlend = blend; }
  const IBlend& GetBlend() const { return mBlend; }
  void SetActionFunction(IActionFunction action) { mActionFunc = std::move(action); }

  void SetTextEntryLength(int length) { mTextEntryLength = length; }
  int GetTextEntryLength() const { return mTextEntryLength; }

  IGraphics* GetUI() const { return mGraphics; }
  iplug::IEditorDelegate* GetDelegate() const;
  // The bound parameter, or nullptr.
  const iplug::IParam* GetParam() const;

  // The bound parameter's display text of the current value ("" without a parameter).
  std::string GetParamDisplayText(bool withLabel = false) const;
  // The bound parameter's default, normalised (the current value without a parameter).
  double GetParamDefaultNormalized() const;
  // Sets the bound parameter's default and sends it (the caller brackets the gesture).
  void SetValueToDefault(int valIdx = kNoValIdx);

 protected:
  IRECT mRECT;
  IRECT mTargetRECT;
  int mParamIdx = kNoParameter;
  IBlend mBlend;
  IText mText;
  bool mDirty = true;
  bool mHide = false;
  bool mIgnoreMouse = false;
  bool mDisabled = false;
  bool mMouseIsOver = false;
  int mTextEntryLength = kDefaultTextEntryLength;

 private:
  friend class IGraphics;
  void SendValue(int valIdx);

  std::vector<double> mValues{0.0};
  IActionFunction mActionFunc;
  IGraphics* mGraphics = nullptr;
  bool mShownInLastFrame = false;  // the frame loop's: its pixels may stand from the last frame
  int mTag = kNoTag;
  std::string mGroup;
};

}  // namespace iplug::igraphics
