#include "framework/igraphics/x11_screen_scale.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/igraphics/x11_error_trap.h"

// Last: Xlib's macros would break the framework headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace iplug::igraphics {
namespace {

// The resource string as the server holds it now (Xlib keeps only the one of the connection's
// opening). Longer strings than this hold no desktop's settings; the rest is not read.
constexpr long kMaxResourceWords = 1 << 16;

std::string CurrentResources(Display* display, Window root) {
  X11ErrorTrap trap(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string resources;
  if (XGetWindowProperty(display, root, XA_RESOURCE_MANAGER, 0, kMaxResourceWords, False, XA_STRING, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && type == XA_STRING && format == 8) {
    resources.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return resources;
}

}  // namespace

float ScreenScaleFromResources(const char* resources) {
  if (resources == nullptr) return 1.f;
  constexpr std::string_view kKey = "Xft.dpi:";
  std::string_view rest(resources);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.substr(0, kKey.size()) != kKey) continue;
    const std::string value(line.substr(kKey.size()));
    char* parsedEnd = nullptr;
    const float dpi = std::strtof(value.c_str(), &parsedEnd);
    if (parsedEnd == value.c_str() || !std::isfinite(dpi) || dpi < kMinScaledDpi || dpi > kMaxScaledDpi) return 1.f;
    return UsableScreenScale(dpi / kUnscaledDpi);
  }
  return 1.f;
}

float ReadDesktopScreenScale() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1.f;
  const float scale = ScreenScaleFromResources(XResourceManagerString(display));
  XCloseDisplay(display);
  return scale;
}

void X11ScreenScaleWatch::Start(Display* display) {
  mDisplay = display;
  if (mDisplay == nullptr) return;
  mRoot = DefaultRootWindow(mDisplay);
  X11ErrorTrap trap(mDisplay);
  // Our connection's own mask on the root: other clients' masks there stay as they are.
  XSelectInput(mDisplay, mRoot, PropertyChangeMask);
  mScale = ScreenScaleFromResources(CurrentResources(mDisplay, mRoot).c_str());
}

bool X11ScreenScaleWatch::Follow(const XEvent& event) {
  if (mDisplay == nullptr || event.type != PropertyNotify || event.xproperty.window != mRoot ||
      event.xproperty.atom != XA_RESOURCE_MANAGER) {
    return false;
  }
  const float scale = ScreenScaleFromResources(CurrentResources(mDisplay, mRoot).c_str());
  if (scale == mScale) return false;
  mScale = scale;
  return true;
}

}  // namespace iplug::igraphics
