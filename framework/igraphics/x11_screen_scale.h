#pragma once
// The screen scale of an X display: the desktop's font resolution ("Xft.dpi" in the server's
// resource database, which desktops set when they scale) over the 96 dpi of scale 1.

namespace iplug::igraphics {

inline constexpr float kUnscaledDpi = 96.f;
// Resolutions outside this range are taken as broken settings and read as scale 1.
inline constexpr float kMinScaledDpi = 48.f;
inline constexpr float kMaxScaledDpi = 384.f;

// The scale a resource string (as XResourceManagerString gives it, may be null) asks for.
float ScreenScaleFromResources(const char* resources);

}  // namespace iplug::igraphics
