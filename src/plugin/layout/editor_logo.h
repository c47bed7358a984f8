#pragma once
// The logo in the editor's bottom-left corner: the embedded "ulvaren-lockup.svg", and where it is
// drawn for an image of a given size.

#include <optional>

#include "framework/igraphics/irect.h"

namespace ulvaren::plugin {

inline constexpr char kLogoFile[] = "ulvaren-lockup.svg";

// Makes the embedded logo known to the graphics layer under kLogoFile (replacing whatever was
// registered under that name). At construction, before an editor opens.
void RegisterLogo();

// The logo 22 design pixels high with its left edge at 28 and its top at 590, its width following
// the image's aspect ratio. None for an image whose width or height is not a positive finite
// number, or whose ratio makes the width overflow.
std::optional<iplug::igraphics::IRECT> LogoRect(float imageWidth, float imageHeight);

}  // namespace ulvaren::plugin
