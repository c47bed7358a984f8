#pragma once
// The screen scale of an X display: the desktop's font resolution ("Xft.dpi" in the server's
// resource database, which desktops set when they scale) over the 96 dpi of scale 1. Read before
// an editor opens, and followed while it is open, since a desktop may change it at any time.

#include "framework/iplug/screen_scale.h"

// Xlib stays out of headers: its macros (Bool, None, Status) clash with the framework's names.
struct _XDisplay;
union _XEvent;

namespace iplug::igraphics {

inline constexpr float kUnscaledDpi = 96.f;
// Resolutions outside this range are taken as broken settings and read as scale 1.
inline constexpr float kMinScaledDpi = 48.f;
inline constexpr float kMaxScaledDpi = kMaxScreenScale * kUnscaledDpi;

// The scale a resource string (as XResourceManagerString gives it, may be null) asks for.
float ScreenScaleFromResources(const char* resources);

// The scale of the default display ($DISPLAY), the one an editor window opens on; 1 without one.
// Opens a connection of its own for the reading, and touches no other state. [host-call lock]
// (the view, before its window opens).
float ReadDesktopScreenScale();

// The scale of one connection's desktop, kept current: the root window's resources are watched
// and read again when they change. [editor] only, as the backend that owns the connection.
class X11ScreenScaleWatch {
 public:
  // Reads the scale and starts watching (nothing without a connection).
  void Start(_XDisplay* display);
  float Scale() const { return mScale; }
  // True when the event is a change of the resources that changed the scale.
  bool Follow(const _XEvent& event);

 private:
  _XDisplay* mDisplay = nullptr;
  unsigned long mRoot = 0;
  float mScale = 1.f;
};

}  // namespace iplug::igraphics
