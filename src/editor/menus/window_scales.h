#pragma once
// The window scales the settings menu offers; any other scale between 0.75x and 2x comes from the
// host's window or the corner grip.

#include <array>

struct WindowScale {
  const char* name;  // the settings menu's item text
  float scale;       // times the 880 x 628 design size
};

inline constexpr std::array<WindowScale, 4> kWindowScales = {{
    {"Window 0.75x", 0.75f},
    {"Window 1x", 1.0f},
    {"Window 1.5x", 1.5f},
    {"Window 2x", 2.0f},
}};
