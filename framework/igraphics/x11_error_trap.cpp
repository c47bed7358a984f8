#include "framework/igraphics/x11_error_trap.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <X11/Xlib.h>

namespace iplug::igraphics {
namespace {

// Waits for the answers to our requests, unless the server has answered the last one already: an
// error comes before any later reply or event, so Xlib has handed every one to the handler then.
// The saved round trip is most of a frame's system time when the frame sent nothing.
void SyncUnlessAnswered(Display* display) {
  if (LastKnownRequestProcessed(display) + 1 != XNextRequest(display)) XSync(display, False);
}

}  // namespace

// The live traps of every thread in the order they were set, and the handler before the first.
// Xlib calls the handler on whichever thread read the error; the lock is never held across an
// Xlib call that can report one (XSetErrorHandler reports nothing), so the handler can take it.
struct X11ErrorTrapAccess {
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::vector<X11ErrorTrap*>& Traps() {
    static std::vector<X11ErrorTrap*> traps;
    return traps;
  }
  static XErrorHandler& Previous() {
    static XErrorHandler previous = nullptr;
    return previous;
  }

  static int OnError(Display* display, XErrorEvent* error) {
    XErrorHandler previous = nullptr;
    {
      std::lock_guard lock(Lock());
      auto& traps = Traps();
      for (auto it = traps.rbegin(); it != traps.rend(); ++it) {
        X11ErrorTrap* trap = *it;
        if (trap->mDisplay != display) continue;
        trap->mFailed = true;
        if (trap->mFirstError == 0) trap->mFirstError = error->error_code;
        return 0;
      }
      previous = Previous();
    }
    return previous != nullptr ? previous(display, error) : 0;
  }
};

X11ErrorTrap::X11ErrorTrap(Display* display) : mDisplay(display) {
  std::lock_guard lock(X11ErrorTrapAccess::Lock());
  auto& traps = X11ErrorTrapAccess::Traps();
  if (traps.empty()) X11ErrorTrapAccess::Previous() = XSetErrorHandler(&X11ErrorTrapAccess::OnError);
  traps.push_back(this);
}

X11ErrorTrap::~X11ErrorTrap() {
  bool outermost = false;
  {
    std::lock_guard lock(X11ErrorTrapAccess::Lock());
    const auto& traps = X11ErrorTrapAccess::Traps();
    outermost = std::none_of(traps.begin(), std::find(traps.begin(), traps.end(), this),
                             [this](const X11ErrorTrap* t) { return t->mDisplay == mDisplay; });
  }
  // Errors still on their way must reach a trap, not the host's handler.
  if (outermost && mDisplay != nullptr) SyncUnlessAnswered(mDisplay);
  std::lock_guard lock(X11ErrorTrapAccess::Lock());
  auto& traps = X11ErrorTrapAccess::Traps();
  traps.erase(std::find(traps.begin(), traps.end(), this));
  if (traps.empty()) {
    XSetErrorHandler(X11ErrorTrapAccess::Previous());
    X11ErrorTrapAccess::Previous() = nullptr;
  }
}

bool X11ErrorTrap::Failed() {
  if (mDisplay != nullptr) SyncUnlessAnswered(mDisplay);
  std::lock_guard lock(X11ErrorTrapAccess::Lock());
  const bool failed = mFailed;
  mFailed = false;
  return failed;
}

}  // namespace iplug::igraphics
