#pragma once
// IGraphics: the editor's graphics context. It owns the controls, runs the frame loop (every
// control takes its frame, OnFrame, and is asked IsDirty at every frame; dirty areas are redrawn
// in attach order), routes mouse and key events, shows text entries, popup menus and message boxes
// inside the window, and offers the drawing operations controls use in Draw. Geometry is in
// design pixels; the drawing is scaled by the draw scale (and the screen scale) into the backend's
// surface. [editor] only (framework/iplug/thread_tags.h): its frames and events, and the view's
// host calls and the idle ticks that reach it, all with the host-call lock held.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/igraphics/draw_log.h"
#include "framework/igraphics/graphics_backend.h"
#include "framework/igraphics/icolor.h"
#include "framework/igraphics/icontrol.h"
#include "framework/igraphics/imouse.h"
#include "framework/igraphics/ipopupmenu.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/isvg.h"
#include "framework/igraphics/itext.h"
#include "framework/igraphics/static_layer.h"
#include "framework/igraphics/painter.h"
#include "framework/igraphics/shape_mask_cache.h"
#include "framework/iplug/editor_delegate.h"
#include "framework/iplug/editor_view.h"
#include "framework/iplug/message_box.h"

namespace iplug::igraphics {

class TextEntry;
class PopupMenuView;
class MessageBoxView;
struct FontFace;

class IGraphics : public iplug::IEditorView {
 public:
  // A context of design size width x height drawn at the given scale, headless until a window
  // backend is set.
  IGraphics(iplug::IEditorDelegate& delegate, int width, int height, int fps = 60, float scale = 1.f);
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;
  // Ends any open host gesture, destroys the controls and withdraws the message-box dialog.
  ~IGraphics() override;

  // ---- backend and size
  void SetBackend(std::unique_ptr<GraphicsBackend> backend);
  GraphicsBackend& GetBackend() { return *mBackend; }
  iplug::IEditorDelegate* GetDelegate() const { return mDelegate; }

  // ---- the editor view the delegate holds
  IGraphics* AsGraphics() override { return this; }
  // The backend's window inside the host's parent (the headless backend answers with itself).
  void* OpenWindow(void* parent) override;
  void CloseWindow() override;
  // Every control of the parameter shows the value; nothing is sent back.
  void SetControlsFromDelegate(int paramIdx, double normalizedValue) override;
  int GetEventFd() override { return mBackend->GetEventFd(); }
  void HandleEvents() override { mBackend->HandleEvents(); }
  // The window's waiting events, then DrawFrame.
  void OnFrameTimer() override;
  // The period of FPS frames a second, in whole milliseconds (16 at 60).
  int GetFrameIntervalMs() const override { return mFPS < 1000 ? 1000 / mFPS : 1; }

  int Width() const { return mWidth; }    // design width
  int Height() const { return mHeight; }  // design height
  IRECT GetBounds() const { return {0.f, 0.f, float(mWidth), float(mHeight)}; }
  int FPS() const { return mFPS; }
  float GetDrawScale() const { return mDrawScale; }
  // The screen scale (device pixels per window pixel): the host's once it gave one, else the
  // backend's reading.
  float GetPlatformWindowScale() const;
  float GetTotalScale() const { return mDrawScale * GetPlatformWindowScale(); }
  // The drawing's size in device pixels: the window's, unless the host gave it a pixel more or less.
  int WindowWidth() const;
  int WindowHeight() const;

  // New design size and draw scale. The delegate's ConstrainEditorResize first adjusts the window
  // size (design x scale x screen scale); the scale then follows the adjusted size. Mouse capture
  // and open gestures survive. needsPlatformResize asks the window (and host) for the new size.
  void Resize(int width, int height, float scale, bool needsPlatformResize = true);
  // The host's UI scale replaces the backend's reading from now on; a scale of no use (see
  // screen_scale.h) withdraws the host's, so the backend's reading stands again. The draw scale
  // stays: the window takes design x draw scale x the new screen scale, as ConstrainEditorResize
  // allows, asking the host with needsPlatformResize.
  void SetScreenScaleFromHost(float scale, bool needsPlatformResize) override;
  // The backend's reading of the screen scale changed (the desktop's setting): unless the host
  // gave its own, the window takes it as with SetScreenScaleFromHost and asks the host.
  void FollowScreenScale();
  // The window takes exactly this size in device pixels (what the host gave and the delegate
  // accepted), also where the draw scale covers a pixel less or more; the rest shows the base
  // colour. The host is not asked again.
  void SetWindowSizeFromHost(int width, int height) override;
  // Kept for the layout's sake; the layout never changes with the size, so only scaling happens.
  void SetLayoutOnResize(bool layoutOnResize) { mLayoutOnResize = layoutOnResize; }
  bool GetLayoutOnResize() const { return mLayoutOnResize; }

  // ---- resources (by name from resources.h)
  // Makes the font file's face known under fontID. False when the file is missing or no font.
  bool LoadFont(const char* fontID, const char* fileName);
  // An empty ISVG when the file is missing or does not parse.
  ISVG LoadSVG(const char* fileName, const char* units = "px", float dpi = 72.f);

  // ---- controls, drawn and hit in attach order
  // Takes ownership; returns the control.
  IControl* AttachControl(IControl* control, int ctrlTag = kNoTag, const char* group = "");
  // The solid background under every control.
  void AttachPanelBackground(const IPattern& pattern);
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int index) const;
  IControl* GetControlWithTag(int ctrlTag) const;
  void ForAllControls(const IControlFunction& func);
  void ForControlInGroup(const char* group, const IControlFunction& func);
  void ForControlWithParam(int paramIdx, const IControlFunction& func);
  // Cancels an open text entry or popup menu (no completion call), ends an open host gesture,
  // releases the mouse and destroys every control and the background.
  void RemoveAllControls();
  void SetAllControlsDirty();
  // Adds an area to the next frame's redraw (a control that moved away from it).
  void MarkDirtyRect(const IRECT& rect);

  // ---- frames
  // One frame: asks IsDirty of every control, redraws what meets the dirty areas and shows them.
  // True when something was drawn.
  bool DrawFrame();
  // Controls that keep their last picture (IControl::IsPictureUnchanged) leave their pixels as they
  // are; on by default. Off, they draw in every frame they are dirty (a benchmark of the drawing).
  void EnablePictureKeeping(bool enable) { mPictureKeeping = enable; }

  // ---- events, in design pixels (backends divide window positions by GetTotalScale())
  void EnableMouseOver(bool enable) { mMouseOverEnabled = enable; }
  bool MouseOverEnabled() const { return mMouseOverEnabled; }
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  // The pointer moved with no button held.
  void OnMouseOver(float x, float y, const IMouseMod& mod);
  // The pointer left the window.
  void OnMouseOut();
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  // True when the key was used (text entry, menu, message box); false leaves it to the host.
  bool OnKeyDown(const IKeyPress& key);
  // The window lost the keyboard focus: an open text entry completes.
  void OnFocusLost();
  // The last attached control under the point that is neither hidden nor ignoring the mouse.
  IControl* GetMouseControl(float x, float y) const;
  IControl* GetCapturedControl() const { return mCapture; }
  IControl* GetMouseOverControl() const { return mMouseOver; }

  // Sets the cursor and returns the one it replaced.
  ECursor SetMouseCursor(ECursor cursor);
  ECursor GetMouseCursor() const { return mCursor; }

  // ---- text entry, popup menus, message boxes (drawn inside the window, over the controls)
  // Opens a one-line field over bounds pre-filled with str; does nothing while one is open.
  // The owner's GetTextEntryLength() limits the characters typed.
  void CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str = "",
                       int valIdx = 0);
  bool IsTextEntryOpen() const { return mTextEntry != nullptr; }
  IControl* GetTextEntryControl() const;
  const TextEntry* GetTextEntry() const { return mTextEntry.get(); }

  // Shows the menu next to bounds (the anchor need not be the control's rectangle, so hidden and
  // zero-size owners work). The choice, or nullptr on dismissal, reaches OnPopupMenuSelection.
  // A menu that is already open is dismissed first.
  void CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx = 0);
  bool IsPopupMenuOpen() const { return mPopupMenu != nullptr; }
  const PopupMenuView* GetPopupMenuView() const { return mPopupMenu.get(); }

  // A box through the delegate's message-box service: returns the button chosen (kYES = 6 for
  // Yes), after the completion (if any) got it. While this context lives it is the service's
  // responder (a test may install its own in its place): a modal box drawn over the window.
  EMsgBoxResult ShowMessageBox(const char* text, const char* caption, EMsgBoxType type,
                               const iplug::MessageBoxCompletion& completion = nullptr);
  // The in-window box itself: runs the backend's events until a button is chosen; kNoResult when
  // the backend has no events to run or a box is already open.
  EMsgBoxResult RunMessageBox(const iplug::MessageBoxRequest& request);
  const MessageBoxView* GetMessageBox() const { return mMessageBox.get(); }

  // Opens an https address in the desktop's browser; anything else is refused (false).
  bool OpenURL(const char* url, const char* msgWindowTitle = nullptr, const char* confirmMsg = nullptr,
               const char* errMsgOnFailure = nullptr);

  // ---- drawing, for Draw, through the painter (painter.h); angles in degrees, 0 pointing up, clockwise
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* blend = nullptr,
                float thickness = 1.f);
  void DrawRect(const IColor& color, const IRECT& bounds, const IBlend* blend = nullptr, float thickness = 1.f);
  void FillRect(const IColor& color, const IRECT& bounds, const IBlend* blend = nullptr);
  void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius = 5.f,
                     const IBlend* blend = nullptr, float thickness = 1.f);
  void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius = 5.f,
                     const IBlend* blend = nullptr);
  void DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend = nullptr,
                  float thickness = 1.f);
  void FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend = nullptr);
  void DrawEllipse(const IColor& color, const IRECT& bounds, const IBlend* blend = nullptr, float thickness = 1.f);
  void FillEllipse(const IColor& color, const IRECT& bounds, const IBlend* blend = nullptr);
  void DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* blend = nullptr, float thickness = 1.f);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* blend = nullptr);
  void DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
               const IBlend* blend = nullptr, float thickness = 1.f);
  // A pie slice from the centre.
  void FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* blend = nullptr);

  // Text aligned in bounds by the style; str is UTF-8.
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend = nullptr);
  // The advance width of str; bounds becomes the line box the text takes when aligned in bounds.
  float MeasureText(const IText& text, const char* str, IRECT& bounds) const;

  // The document scaled into bounds, its aspect ratio kept, centred.
  void DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend = nullptr);

  // What draw() draws inside bounds, from the layer where it still holds (the same device pixels
  // at the same scale), else drawn into it anew: a transparent image composited over what lies
  // beneath. For drawing that is the same at every frame (a plot's back and grid); the layer's
  // pixels equal direct drawing's where it is opaque, and differ by rounding at most at its soft
  // edges. While the drawing log is on, or outside a frame, draw() runs directly.
  void DrawStaticLayer(StaticLayer& layer, const IRECT& bounds, const std::function<void()>& draw);

  void PathClear();
  void PathMoveTo(float x, float y);
  void PathLineTo(float x, float y);
  void PathArc(float cx, float cy, float r, float a1, float a2, EWinding winding = EWinding::CW);
  void PathClose();
  void PathRect(const IRECT& bounds);
  void PathRoundRect(const IRECT& bounds, float cornerRadius);
  void PathCircle(float cx, float cy, float r);
  void PathEllipse(const IRECT& bounds);
  void PathFill(const IPattern& pattern, const IFillOptions& options = {}, const IBlend* blend = nullptr);
  void PathStroke(const IPattern& pattern, float thickness = 1.f, const IStrokeOptions& options = {},
                  const IBlend* blend = nullptr);

  // ---- repeated drawing
  // For IsPictureUnchanged of a control whose Draw changes nothing lasting (a readout): runs Draw
  // outside the frame, where drawing calls are only recorded, and compares the calls with those
  // of the last time (kept in calls): true when they are the same, so the picture is. Calls the
  // record does not tell apart (stroke and fill options, a blend's method, an SVG's document) are
  // taken as the same: such a control varies none of them.
  bool DrawsAsBefore(IControl& control, std::vector<DrawCall>& calls);

  // ---- the drawing log
  void EnableDrawLog(bool enable) { mLogEnabled = enable; }
  const std::vector<DrawCall>& GetDrawLog() const { return mDrawLog; }
  void ClearDrawLog() { mDrawLog.clear(); }

  // ---- stored masks of curved and slanted shapes (on by default; off draws every shape through the rasteriser)
  void EnableShapeMasks(bool enable) { mPainter.EnableShapeMasks(enable); }
  const ShapeMaskCache& GetShapeMasks() const { return mPainter.GetShapeMasks(); }

  // ---- long graphs stroked or filled by the layer's own rasteriser (on by default; off: Cairo's)
  void EnableGraphPaths(bool enable) { mPainter.EnableGraphPaths(enable); }
  std::size_t GraphPathsDrawn() const { return mPainter.GraphPathsDrawn(); }

 private:
  friend class TextEntry;
  friend class PopupMenuView;
  friend class MessageBoxView;

  // Drawing internals (igraphics_draw.cpp).
  // The log entry of a call, or nullptr while the log is off.
  DrawCall* Record(EDrawOp op, const IColor& color, const IBlend* blend);
  // Records a shape call, builds its path and fills it (kFillShape) or strokes it at thickness.
  template <typename BuildPath>
  void Shape(EDrawOp op, const IColor& color, const IBlend* blend, const IRECT& rect,
             std::initializer_list<float> args, float thickness, BuildPath&& build);
  const FontFace* FindFont(const std::string& fontID) const;

  // Design size and draw scale, the window adjusted by the delegate; force applies them also when
  // they did not change (the screen scale did).
  void ApplySize(int width, int height, float scale, bool needsPlatformResize, bool force);
  // The backend's surface (and window) in device pixels.
  void SetSurfaceSize(int width, int height);

  // Event internals (igraphics_events.cpp).
  void BeginGesture(IControl* control);
  void EndGesture();
  void UpdateMouseOver(float x, float y, const IMouseMod& mod);
  void CommitTextEntry(ETextEntryEnd end);
  void CancelTextEntry();
  void DismissPopupMenu(bool notify);
  void ChoosePopupItem(int index);

  iplug::IEditorDelegate* mDelegate;
  std::unique_ptr<GraphicsBackend> mBackend;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  float mHostScreenScale = 0.f;  // 0 until the host gives its UI scale
  int mSurfaceWidth = 0;         // the window's size in device pixels
  int mSurfaceHeight = 0;
  bool mLayoutOnResize = false;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<IControl> mBackground;
  std::vector<IRECT> mExtraDirty;
  bool mRedrawAll = true;
  bool mPictureKeeping = true;

  std::vector<std::pair<std::string, const FontFace*>> mFonts;

  bool mMouseOverEnabled = false;
  IControl* mCapture = nullptr;
  IControl* mMouseOver = nullptr;
  int mGestureParam = kNoParameter;
  ECursor mCursor = ARROW;

  std::unique_ptr<TextEntry> mTextEntry;
  std::unique_ptr<PopupMenuView> mPopupMenu;
  std::unique_ptr<MessageBoxView> mMessageBox;

  Painter mPainter;
  const IControl* mDrawingControl = nullptr;
  bool mLogEnabled = false;
  std::vector<DrawCall> mDrawLog;
};

}  // namespace iplug::igraphics
