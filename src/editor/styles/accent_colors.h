#pragma once
// The six accent colours the editor's highlights can take; a row's index is the accent colour
// index the plug-in stores. Read by the plug-in (GetAccentColor) and by the settings menu.

#include <array>

struct AccentColor {
  const char* name;  // the settings menu's item text
  int red;
  int green;
  int blue;
};

// The last row follows the host's track colour; its own values are the fallback when the host
// gives none.
inline constexpr std::array<AccentColor, 6> kAccentColors = {{
    {"Green", 21, 232, 121},
    {"Red", 233, 21, 90},
    {"Orange", 255, 122, 0},
    {"Blue", 0, 184, 255},
    {"Purple", 134, 0, 255},
    {"DAW color", 21, 232, 121},
}};
