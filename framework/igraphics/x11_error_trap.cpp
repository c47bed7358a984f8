#include "framework/igraphics/x11_error_trap.h"

#include <X11/Xlib.h>

namespace iplug::igraphics {
namespace {

// The innermost trap of this thread, and the handler that was there before the outermost one.
// Xlib calls the handler on the thread whose call read the error.
thread_local X11ErrorTrap* tInnermost = nullptr;
thread_local XErrorHandler tPrevious = nullptr;

}  // namespace

// The handler Xlib calls; it reaches the traps' state through this friend.
struct X11ErrorTrapAccess {
  static int OnError(Display* display, XErrorEvent* error) {
    for (X11ErrorTrap* trap = tInnermost; trap != nullptr; trap = trap->mOuter) {
      if (trap->mDisplay != display) continue;
      trap->mFailed = true;
      if (trap->mFirstError == 0) trap->mFirstError = error->error_code;
      return 0;
    }
    return tPrevious != nullptr ? tPrevious(display, error) : 0;
  }
};

X11ErrorTrap::X11ErrorTrap(Display* display) : mDisplay(display), mOuter(tInnermost) {
  if (mOuter == nullptr) tPrevious = XSetErrorHandler(&X11ErrorTrapAccess::OnError);
  tInnermost = this;
}

X11ErrorTrap::~X11ErrorTrap() {
  if (mOuter == nullptr) {
    // Errors still on their way must reach this handler, not the host's.
    if (mDisplay != nullptr) XSync(mDisplay, False);
    XSetErrorHandler(tPrevious);
    tPrevious = nullptr;
  }
  tInnermost = mOuter;
}

bool X11ErrorTrap::Failed() {
  if (mDisplay != nullptr) XSync(mDisplay, False);
  const bool failed = mFailed;
  mFailed = false;
  return failed;
}

}  // namespace iplug::igraphics
