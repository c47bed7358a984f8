#pragma once
// The server's resources, as a desktop sets them (Xft.dpi), on a connection of their own; put back
// as they were at the end.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace x11test {

class DesktopResources {
 public:
  DesktopResources() : mDisplay(XOpenDisplay(nullptr)) {
    if (const char* resources = XResourceManagerString(mDisplay)) mBefore = resources;
  }
  ~DesktopResources() {
    Set(mBefore);
    XCloseDisplay(mDisplay);
  }
  DesktopResources(const DesktopResources&) = delete;
  DesktopResources& operator=(const DesktopResources&) = delete;

  void SetDpi(int dpi) { Set("Xft.dpi:\t" + std::to_string(dpi) + "\n"); }

 private:
  void Set(const std::string& resources) {
    XChangeProperty(mDisplay, DefaultRootWindow(mDisplay), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.c_str()), static_cast<int>(resources.size()));
    XSync(mDisplay, False);
  }

  Display* mDisplay;
  std::string mBefore;
};

}  // namespace x11test
