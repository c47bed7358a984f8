// What X11 input means to the editor: keys, modifier states, the wheel buttons, double-clicks
// told from presses, and the desktop scale read from the server's resources.

#include <gtest/gtest.h>

#include <vector>

#include "framework/igraphics/x11_input.h"
#include "framework/igraphics/x11_screen_scale.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace iplug::igraphics {
namespace {

// Each keysym in the table, with its modifier state, gives a virtual key and UTF-8 text. In every
// row, editing keys carry a VK code and no text, and typing keys carry kVK_NONE and their
// characters. So a text entry gets either an action or characters, never both.
TEST(X11Input, KeysBecomeEditingKeysOrTheTextTheyType) {
  struct Case {
    X11KeySym keysym;
    unsigned int state;
    int vk;
    const char* utf8;
  };
  // Keypad digits and the keypad decimal are expected to type like the main keys. F5 and Shift_L
  // give neither a VK code nor text.
  const Case kCases[] = {
      {XK_a, 0, kVK_NONE, "a"},
      {XK_A, ShiftMask, kVK_NONE, "A"},
      {XK_5, 0, kVK_NONE, "5"},
      {XK_minus, 0, kVK_NONE, "-"},
      {XK_udiaeresis, 0, kVK_NONE, "\xC3\xBC"},  // Latin-1 range
      {0x010020AC, 0, kVK_NONE, "\xE2\x82\xAC"},  // the euro sign by its Unicode symbol
      {0x0101F600, 0, kVK_NONE, "\xF0\x9F\x98\x80"},
      {XK_KP_7, 0, kVK_NONE, "7"},
      {XK_KP_Decimal, 0, kVK_NONE, "."},
      {XK_BackSpace, 0, kVK_BACK, ""},
      {XK_Return, 0, kVK_RETURN, ""},
      {XK_KP_Enter, 0, kVK_RETURN, ""},
      {XK_Escape, 0, kVK_ESCAPE, ""},
      {XK_Delete, 0, kVK_DELETE, ""},
      {XK_Left, 0, kVK_LEFT, ""},
      {XK_Down, 0, kVK_DOWN, ""},
      {XK_Home, 0, kVK_HOME, ""},
      {XK_End, 0, kVK_END, ""},
      {XK_Tab, 0, kVK_TAB, ""},
      {XK_F5, 0, kVK_NONE, ""},        // types nothing
      {XK_Shift_L, 0, kVK_NONE, ""},
      {0x0100D800, 0, kVK_NONE, ""},   // a surrogate is no character
      {0x01000007, 0, kVK_NONE, ""},   // nor is a control character
  };
  // The keysym is printed in hex so that a failing row names itself.
  for (const Case& c : kCases) {
    const IKeyPress key = KeyPressFromX(c.keysym, c.state);
    EXPECT_EQ(key.VK, c.vk) << std::hex << c.keysym;
    EXPECT_EQ(key.utf8, c.utf8) << std::hex << c.keysym;
  }
}

// A button pressed now (the second argument) and a button held in the state mask both set L or R.
// Shift and Control set S and C, and Mod1 sets A. Mod4 and Lock are expected to set nothing.
TEST(X11Input, StatesAndButtonsBecomeModifiers) {
  struct Case {
    unsigned int state;
    unsigned int button;
    IMouseMod expected;
  };
  const Case kCases[] = {
      {0, Button1, IMouseMod(true)},
      {0, Button3, IMouseMod(false, true)},
      {Button1Mask, 0, IMouseMod(true)},
      {ShiftMask | ControlMask, Button1, IMouseMod(true, false, true, true)},
      {Mod1Mask | Button3Mask, 0, IMouseMod(false, true, false, false, true)},
      {Mod4Mask | LockMask, 0, IMouseMod(false)},
  };
  // Each flag is compared on its own, so a failure shows which modifier is wrong.
  for (const Case& c : kCases) {
    const IMouseMod m = MouseModFromX(c.state, c.button);
    EXPECT_EQ(m.L, c.expected.L);
    EXPECT_EQ(m.R, c.expected.R);
    EXPECT_EQ(m.S, c.expected.S);
    EXPECT_EQ(m.C, c.expected.C);
    EXPECT_EQ(m.A, c.expected.A);
  }
  // Button4 is one wheel step and Button5 is minus one. Any other button, 6 and 7 included, is
  // expected to give 0 steps.
  EXPECT_EQ(WheelStepsOfButton(Button4), 1);
  EXPECT_EQ(WheelStepsOfButton(Button5), -1);
  for (unsigned int other : {unsigned(Button1), unsigned(Button2), unsigned(Button3), 6u, 7u}) EXPECT_EQ(WheelStepsOfButton(other), 0);
}

// A press counts as a double only if it uses the same button as the press before, comes within 400
// ms (1000 to 1400 counts, 1401 does not) and stays near. A 2 by 1 offset is near, while 5 pixels
// is too far. Server time wraps at 32 bits, so 0x40 minus 0xFFFFFF00 is 0x140, which is 320 ms.
TEST(X11Input, DoubleClicksAreTwoNearPressesOfOneButtonWithinTheTime) {
  struct Press {
    unsigned int button;
    unsigned long timeMs;
    int x, y;
    bool isDouble;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
  };
  const Case kCases[] = {
      {"quick pair", {{1, 1000, 10, 10, false}, {1, 1300, 12, 9, true}}},
      {"the third press starts afresh", {{1, 0, 5, 5, false}, {1, 100, 5, 5, true}, {1, 200, 5, 5, false}, {1, 300, 5, 5, true}}},
      {"at the time limit", {{1, 1000, 0, 0, false}, {1, 1400, 0, 0, true}}},
      {"too slow", {{1, 1000, 0, 0, false}, {1, 1401, 0, 0, false}}},
      {"moved too far", {{1, 1000, 0, 0, false}, {1, 1100, 5, 0, false}}},
      {"another button", {{1, 1000, 0, 0, false}, {3, 1100, 0, 0, false}, {3, 1200, 0, 0, true}}},
      {"server time wraps", {{1, 0xFFFFFF00ul, 0, 0, false}, {1, 0x40ul, 0, 0, true}}},
  };
  for (const Case& c : kCases) {
    // A new detector for each case keeps one case's last press from pairing with the next case.
    DoubleClickDetector detector;
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
      const Press& p = c.presses[i];
      EXPECT_EQ(detector.OnPress(p.button, p.timeMs, p.x, p.y), p.isDouble) << c.name << " press " << i;
    }
  }
}

// The scale is Xft.dpi divided by 96, so 144 gives 1.5. A missing, unparsable, zero, negative, NaN
// or huge value gives 1, as does a longer key such as XXft.dpi. 384 is the highest accepted value
// and 385 falls back to 1.
TEST(X11Input, TheDesktopScaleComesFromTheFontResolution) {
  struct Case {
    const char* resources;
    float scale;
  };
  const Case kCases[] = {
      {nullptr, 1.f},
      {"", 1.f},
      {"Xft.dpi:\t96\n", 1.f},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5f},
      {"Xft.dpi: 192", 2.f},
      {"Xft.dpi:\t120.5\n", 120.5f / 96.f},
      {"Xcursor.size:\t48\n", 1.f},
      {"Xft.dpi:\tlots\n", 1.f},
      {"Xft.dpi:\t0\n", 1.f},      // broken settings read as unscaled
      {"Xft.dpi:\t100000\n", 1.f},
      {"Xft.dpi:\tnan\n", 1.f},
      {"XXft.dpi:\t192\n", 1.f},
      {"Xft.dpi:\t-5\n", 1.f},
      {"Xft.dpi:\tabc\n", 1.f},
      {"Xft.dpi:\t1e40\n", 1.f},
      {"Xft.dpi:\t384\n", 4.f},  // the densest desktop there is
      {"Xft.dpi:\t385\n", 1.f},
  };
  // EXPECT_FLOAT_EQ allows a few ULPs, so 120.5 / 96 matches however the code divides.
  for (const Case& c : kCases) EXPECT_FLOAT_EQ(ScreenScaleFromResources(c.resources), c.scale) << (c.resources ? c.resources : "null");
}

}  // namespace
}  // namespace iplug::igraphics
