/*
 * Turns X11 input into the graphics layer's terms: event state bits into modifiers, key symbols
 * into editing keys or UTF-8 text, wheel buttons into steps, and press times into double-clicks.
 * KeyPressFromX tries the editing keys first and asks KeysymToUtf8 for text only when none
 * matches. KeysymToUtf8 maps a symbol to a code point and AppendUtf8 encodes it. The double-click
 * detector keeps the last press between calls.
 */
#include "framework/igraphics/x11_input.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace iplug::igraphics {
namespace {

// Key symbols 0x01000000 + U stand for the Unicode character U.
constexpr X11KeySym kUnicodeKeysymBase = 0x01000000;
constexpr unsigned long kMaxUnicode = 0x10FFFF;

// Picks 1 to 4 bytes by range; for example, 0xE9 becomes 0xC3 0xA9. Callers pass only code points
// already checked to be at most 0x10FFFF and outside the surrogates.
void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Keypad variants map to the same VK as the main keys, so KP_Enter acts as Return; kVK_NONE sends
// the key on to text.
int VirtualKeyOf(X11KeySym keysym) {
  switch (keysym) {
    case XK_BackSpace: return kVK_BACK;
    case XK_Tab: return kVK_TAB;
    case XK_Return:
    case XK_KP_Enter: return kVK_RETURN;
    case XK_Escape: return kVK_ESCAPE;
    case XK_Delete:
    case XK_KP_Delete: return kVK_DELETE;
    case XK_Left:
    case XK_KP_Left: return kVK_LEFT;
    case XK_Right:
    case XK_KP_Right: return kVK_RIGHT;
    case XK_Up:
    case XK_KP_Up: return kVK_UP;
    case XK_Down:
    case XK_KP_Down: return kVK_DOWN;
    case XK_Home:
    case XK_KP_Home: return kVK_HOME;
    case XK_End:
    case XK_KP_End: return kVK_END;
    default: return kVK_NONE;
  }
}

}  // namespace

IMouseMod MouseModFromX(unsigned int state, unsigned int pressedButton) {
  return IMouseMod((state & Button1Mask) != 0 || pressedButton == Button1,
                   (state & Button3Mask) != 0 || pressedButton == Button3, (state & ShiftMask) != 0,
                   (state & ControlMask) != 0, (state & Mod1Mask) != 0);
}

std::string KeysymToUtf8(X11KeySym keysym) {
  unsigned long cp = 0;
  // Latin-1 symbols equal their code points, so XK_a (0x61) types 'a'.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    cp = keysym;
  } else if (keysym >= kUnicodeKeysymBase && keysym - kUnicodeKeysymBase <= kMaxUnicode) {
    cp = keysym - kUnicodeKeysymBase;
  } else if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
    // Keypad digits type their digit: XK_KP_0 + 7 types '7'.
    cp = '0' + (keysym - XK_KP_0);
  } else {
    switch (keysym) {
      case XK_KP_Decimal: cp = '.'; break;
      case XK_KP_Add: cp = '+'; break;
      case XK_KP_Subtract: cp = '-'; break;
      case XK_KP_Multiply: cp = '*'; break;
      case XK_KP_Divide: cp = '/'; break;
      case XK_KP_Space: cp = ' '; break;
      default: return {};
    }
  }
  // Control characters and surrogates type nothing.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

IKeyPress KeyPressFromX(X11KeySym keysym, unsigned int state) {
  IKeyPress key;
  key.mods = MouseModFromX(state);
  key.VK = VirtualKeyOf(keysym);
  // Text is looked up only for non-editing keys, so Return or Tab never also types a character.
  if (key.VK == kVK_NONE) key.utf8 = KeysymToUtf8(keysym);
  return key;
}

int WheelStepsOfButton(unsigned int button) {
  if (button == Button4) return 1;
  if (button == Button5) return -1;
  return 0;
}

bool DoubleClickDetector::OnPress(unsigned int button, unsigned long timeMs, int x, int y) {
  // Server time is 32 bits of milliseconds and wraps; the difference wraps with it.
  const unsigned long elapsed = (timeMs - mTimeMs) & 0xFFFFFFFFul;
  const bool isDouble = mHasFirst && button == mButton && elapsed <= kDoubleClickMs &&
                        std::abs(x - mX) <= kDoubleClickSlopPx && std::abs(y - mY) <= kDoubleClickSlopPx;
  // A completed double-click clears the first press, so a third press only starts a new pair.
  mHasFirst = !isDouble;
  mButton = button;
  mTimeMs = timeMs;
  mX = x;
  mY = y;
  return isDouble;
}

}  // namespace iplug::igraphics
