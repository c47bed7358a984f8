#pragma once
// Mouse modifiers, key presses and cursors, as the window backends report them.

#include <string>

namespace iplug::igraphics {

struct IMouseMod {
  bool L = false;  // left button
  bool R = false;  // right button
  bool S = false;  // Shift
  bool C = false;  // Ctrl
  bool A = false;  // Alt

  constexpr IMouseMod() = default;
  constexpr IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
      : L(l), R(r), S(s), C(c), A(a) {}
};

// Keys that editing and dialogs react to; any other key comes as kVK_NONE with its text.
enum EVirtualKey {
  kVK_NONE = 0,
  kVK_BACK,
  kVK_TAB,
  kVK_RETURN,
  kVK_ESCAPE,
  kVK_DELETE,
  kVK_LEFT,
  kVK_RIGHT,
  kVK_UP,
  kVK_DOWN,
  kVK_HOME,
  kVK_END,
};

struct IKeyPress {
  std::string utf8;  // the text the key types (may be empty)
  int VK = kVK_NONE;
  IMouseMod mods;
};

// Plain enum on purpose: controls keep the cursor they replaced as an int.
enum ECursor {
  ARROW = 0,
  IBEAM,
  WAIT,
  CROSS,
  UPARROW,
  SIZENWSE,  // diagonal sizing, north-west to south-east
  SIZENESW,
  SIZEWE,
  SIZENS,
  SIZEALL,
  INO,
  HAND,
};

}  // namespace iplug::igraphics
