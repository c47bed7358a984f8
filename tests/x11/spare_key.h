#pragma once
// A spare keycode of the virtual X server's keyboard made to type a keysym its keymap lacks.

#include <X11/Xlib.h>

namespace x11test {

// A keycode without symbols made to type keysym for as long as this lives; Xvfb's keymap has no
// umlauts. Made before the editor's connection reads the keymap.
class SpareKey {
 public:
  SpareKey(Display* d, KeySym keysym) : mDisplay(d) {
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    for (int code = maxCode; code >= minCode && mCode == 0; --code) {
      bool empty = true;
      for (int j = 0; j < perCode; ++j) empty = empty && map[(code - minCode) * perCode + j] == NoSymbol;
      if (empty) mCode = code;
    }
    XFree(map);
    if (mCode != 0) XChangeKeyboardMapping(d, mCode, 1, &keysym, 1);
    XSync(d, False);
  }
  ~SpareKey() {
    if (mCode == 0) return;
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(mDisplay, mCode, 1, &none, 1);
    XSync(mDisplay, False);
  }
  bool Made() const { return mCode != 0; }

 private:
  Display* mDisplay;
  int mCode = 0;
};

}  // namespace x11test
