#pragma once
// What IGraphics needs from the place it draws into: a Cairo surface of the window's size in
// device pixels, a way to show drawn areas, the cursor, the window size and a modal event loop.

#include <cairo.h>

#include <functional>
#include <vector>

#include "framework/igraphics/imouse.h"
#include "framework/igraphics/irect.h"

namespace iplug::igraphics {

class IGraphics;

class GraphicsBackend {
 public:
  virtual ~GraphicsBackend() = default;

  // Creates the window inside the host's parent; the window handle, or null on failure.
  virtual void* OpenWindow(void* parent) = 0;
  virtual void CloseWindow() {}

  // The surface frames are drawn into; it keeps the last frame between frames.
  virtual cairo_surface_t* GetSurface() = 0;
  // The window now has this many device pixels; the next frame redraws everything.
  virtual void SetSurfaceSize(int width, int height) = 0;
  // After a frame: these device-pixel rectangles changed and may be shown.
  virtual void Present(const std::vector<IRECT>& deviceRects) { (void)deviceRects; }
  // False while the window system still reads the surface: no frame may draw into it yet (its
  // dirty areas wait for the next).
  virtual bool ReadyForFrame() { return true; }
  virtual void SetCursor(ECursor cursor) { (void)cursor; }
  // Asks the platform window for a new size in device pixels.
  virtual void RequestWindowSize(int width, int height) { (void)width; (void)height; }
  // The screen's scale (device pixels per window pixel), 1 unless the platform says otherwise.
  virtual float GetScreenScale() const { return 1.f; }
  // The descriptor that turns readable when window events wait; -1 while there is no window.
  virtual int GetEventFd() const { return -1; }
  // Handles every window event that waits, without blocking.
  virtual void HandleEvents() {}
  // Runs events until finished() holds, drawing frames meanwhile; false when this backend has no
  // events to run (the box then goes unanswered).
  virtual bool RunModalLoop(IGraphics& graphics, const std::function<bool()>& finished) {
    (void)graphics;
    (void)finished;
    return false;
  }
};

}  // namespace iplug::igraphics
