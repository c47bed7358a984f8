#pragma once
// The seam between the editor delegate and the graphics layer that comes later: the delegate only
// knows the graphics context by this interface, which the graphics layer's context implements.
// Every call [host-call lock]: the view's host calls, the idle tick, and the [editor] steps the
// binding drives (HandleEvents, OnFrameTimer).

namespace iplug {
namespace igraphics {
class IGraphics;
}

class IEditorView {
 public:
  virtual ~IEditorView() = default;

  // The graphics context itself (the object implementing this interface).
  virtual igraphics::IGraphics* AsGraphics() = 0;
  // Creates the platform window inside the host's parent window; returns the window handle, or
  // null when no window could be made.
  virtual void* OpenWindow(void* parent) = 0;
  // Closes the window; the view is destroyed right after.
  virtual void CloseWindow() = 0;
  // Every control bound to the parameter shows the normalised value, sending nothing.
  virtual void SetControlsFromDelegate(int paramIdx, double normalizedValue) = 0;

  // Between OpenWindow and CloseWindow, the binding drives the window with these [editor] steps,
  // from the host's loop or its own frame thread. The descriptor that turns readable when window
  // events wait (-1: none).
  virtual int GetEventFd() { return -1; }
  // Handles every window event that waits, without blocking.
  virtual void HandleEvents() {}
  // Once per frame period: the waiting events, then one frame.
  virtual void OnFrameTimer() {}
  virtual int GetFrameIntervalMs() const { return 16; }
  // While open. The window takes exactly this size in device pixels: the size the host gave and
  // the plug-in accepted.
  virtual void SetWindowSizeFromHost(int width, int height) { (void)width; (void)height; }
  // While open. The host's UI scale replaces the platform's reading of the screen scale (one of
  // no use, see screen_scale.h, withdraws it); with needsPlatformResize the host is asked for the
  // window's new size.
  virtual void SetScreenScaleFromHost(float scale, bool needsPlatformResize) { (void)scale; (void)needsPlatformResize; }
};

}  // namespace iplug
