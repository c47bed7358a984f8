#pragma once
// A screen's scale: device pixels per window pixel, 1 on an unscaled desktop. The desktop, the
// host's UI scale and a stored size may each bring one; every size rule takes it through here.

namespace iplug {

// The densest desktops set 384 dpi (4 x 96). Far beyond, a window's sides leave an int's range and
// the size rules lose their footing, so such a scale is bad input.
inline constexpr float kMaxScreenScale = 4.f;

// Finite and within (0, kMaxScreenScale].
bool IsUsableScreenScale(float scale);
// The scale as given when it is usable; anything else counts as 1.
float UsableScreenScale(float scale);

}  // namespace iplug
