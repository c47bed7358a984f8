#pragma once
// What X11 input means to the graphics layer: modifier states, keys (the text a key types and the
// editing keys), the wheel buttons, and double-clicks, which X does not report itself.

#include <string>

#include "framework/igraphics/imouse.h"

namespace iplug::igraphics {

// An X key symbol, as Xlib's KeySym.
using X11KeySym = unsigned long;

// The buttons and keys held in an event's state. pressedButton (1 left, 3 right) adds the button
// the event itself is about, which the state of a press does not hold yet.
IMouseMod MouseModFromX(unsigned int state, unsigned int pressedButton = 0);

// The key press of a key symbol: an editing key as its VK, anything else as the text it types
// (UTF-8; empty for keys that type nothing).
IKeyPress KeyPressFromX(X11KeySym keysym, unsigned int state);

// The UTF-8 text of a key symbol: Latin-1 symbols and the Unicode range; empty for the rest and
// for control characters.
std::string KeysymToUtf8(X11KeySym keysym);

// Wheel steps of a button: +1 up (button 4), -1 down (button 5), 0 for every other button.
int WheelStepsOfButton(unsigned int button);

// Tells a double-click from a press: the second press of one button within kDoubleClickMs and
// kDoubleClickSlopPx of the first. A third press starts counting afresh.
class DoubleClickDetector {
 public:
  // The desktop's usual double-click time and how far the pointer may move between the presses.
  static constexpr unsigned long kDoubleClickMs = 400;
  static constexpr int kDoubleClickSlopPx = 4;

  // A press at server time timeMs (window pixels); true when it completes a double-click.
  bool OnPress(unsigned int button, unsigned long timeMs, int x, int y);
  void Reset() { mHasFirst = false; }

 private:
  bool mHasFirst = false;
  unsigned int mButton = 0;
  unsigned long mTimeMs = 0;
  int mX = 0;
  int mY = 0;
};

}  // namespace iplug::igraphics
