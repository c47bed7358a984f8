#pragma once
// The X11 backend: the editor as a child window of the host's window, on a connection of its own.
// Frames are drawn into a Cairo image (the back buffer, which keeps the last frame) and put into
// the window: through memory shared with the server where it allows (x11_shm_image.h), else with
// plain XPutImage through the socket; only the frame's dirty areas go, each pixel once. Exposures
// are repaired from the back buffer without redrawing controls. Window events reach the
// graphics context through HandleEvents, which the binding calls when the connection's descriptor
// turns readable and once per frame. [editor] only (framework/iplug/thread_tags.h): every call
// holds the host-call lock, so the connection is used on one thread at a time.

#include <cairo.h>

#include <array>
#include <memory>

#include "framework/igraphics/graphics_backend.h"
#include "framework/igraphics/x11_input.h"
#include "framework/igraphics/x11_screen_scale.h"

// Xlib stays out of headers: its macros (Bool, None, Status) clash with the framework's names.
struct _XDisplay;
struct _XGC;
union _XEvent;

namespace iplug::igraphics {

class X11ShmImage;

// An X resource id (window, cursor), as Xlib's XID.
using X11Id = unsigned long;

class X11Backend final : public GraphicsBackend {
 public:
  // Opens the connection ($DISPLAY); without one the backend stays unconnected and opens no window.
  explicit X11Backend(IGraphics& graphics);
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  // parent is the host's X11 window id. Null when there is no connection, no such window, or a
  // window is open already.
  void* OpenWindow(void* parent) override;
  // Destroys the window (unless the host already destroyed it with its own).
  void CloseWindow() override;

  cairo_surface_t* GetSurface() override { return mBackBuffer; }
  // The back buffer and the window take the new size.
  void SetSurfaceSize(int width, int height) override;
  void Present(const std::vector<IRECT>& deviceRects) override;
  // Waits, when a put of the shared back buffer is still unconfirmed, for the server to answer, so
  // that no frame draws into memory the server is still to read.
  bool ReadyForFrame() override;
  void SetCursor(ECursor cursor) override;
  // The desktop's, followed while the window is open (a change resizes it through the graphics).
  float GetScreenScale() const override { return mDesktopScale.Scale(); }
  // Handles events and draws frames until finished() holds or the window is gone.
  bool RunModalLoop(IGraphics& graphics, const std::function<bool()>& finished) override;
  int GetEventFd() const override;
  void HandleEvents() override;

  bool IsConnected() const { return mDisplay != nullptr; }
  X11Id GetWindow() const { return mWindow; }
  // The host destroyed the window under us; nothing is drawn any more.
  bool IsWindowLost() const { return mWindowLost; }
  ECursor GetCursor() const { return mCursor; }
  // Frames reach the window through shared memory (else through the socket).
  bool UsesSharedMemory() const { return mShm != nullptr; }
  // A put of the shared back buffer that the server has not confirmed yet.
  bool UploadPending() const;

 private:
  void Dispatch(_XEvent& event);
  void OnButtonPress(_XEvent& event);
  void OnButtonRelease(_XEvent& event);
  void OnMotion(_XEvent& event);
  void OnKeyPress(_XEvent& event);
  void OnFocusOut(_XEvent& event);
  // Copies a window-pixel area of the back buffer to the window.
  void CopyToWindow(int x, int y, int width, int height);
  // The back buffer moves into shared memory where the server and the window allow, or out of it
  // to a plain image; its pixels go along.
  void StartSharedMemory();
  void StopSharedMemory();
  // Takes the keyboard while a text entry, menu or box is open; gives it back afterwards.
  void UpdateKeyboardFocus();
  X11Id CursorFor(ECursor cursor);
  float ToDesign(int windowPixels) const;
  void ForgetWindow();

  IGraphics& mGraphics;
  _XDisplay* mDisplay = nullptr;
  X11ScreenScaleWatch mDesktopScale;
  X11Id mWindow = 0;
  bool mWindowLost = false;
  // The size comes before the back buffer, which the constructor makes from it.
  int mWidth = 1;
  int mHeight = 1;
  cairo_surface_t* mBackBuffer = nullptr;  // mShm's surface while there is one, else our own
  std::unique_ptr<X11ShmImage> mShm;
  _XGC* mGC = nullptr;
  void* mVisual = nullptr;  // the window's Visual (the parent's)
  int mDepth = 0;

  ECursor mCursor = ARROW;
  std::array<X11Id, HAND + 1> mCursors{};

  DoubleClickDetector mDoubleClicks;
  int mLastX = 0;
  int mLastY = 0;
  bool mTookFocus = false;
  X11Id mFocusBefore = 0;
  bool mInModalLoop = false;
};

// Makes every new graphics context draw into an X11 window (the graphics layer's backend
// factory). [any]: a one-time set-up that every caller waits for; the binding calls it before it
// opens an editor in a host window.
void InstallX11Backend();

}  // namespace iplug::igraphics
