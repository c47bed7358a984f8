#pragma once
// Xlib's default error handler ends the process, and a host may destroy its window (and ours with
// it) at any moment, so every batch of our requests runs inside a trap: errors of a trapped
// connection are kept by its innermost trap, errors of any other connection go on to the handler
// that was installed before the first trap. Traps may nest and may live on several threads (one
// connection each); the first one installs the handler and the last one puts the old one back.

// Xlib stays out of headers: its macros (Bool, None, Status) clash with the framework's names.
struct _XDisplay;

namespace iplug::igraphics {

class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(_XDisplay* display);
  // The outermost trap of a connection first waits for the answers to its requests.
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Waits for the answers to every request so far; true when one of them failed since the trap
  // was set (or since the last call).
  bool Failed();
  // The error code of the first failure seen, 0 when none.
  int FirstErrorCode() const { return mFirstError; }

 private:
  friend struct X11ErrorTrapAccess;

  _XDisplay* mDisplay;
  bool mFailed = false;
  int mFirstError = 0;
};

}  // namespace iplug::igraphics
