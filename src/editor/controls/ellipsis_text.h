#pragma once
// Fitting a text into a width by cutting whole characters from its end and appending an ellipsis.

#include <string>

#include "framework/igraphics/igraphics.h"

namespace halvorsk::controls {

// U+2026 HORIZONTAL ELLIPSIS.
inline constexpr char kEllipsis[] = "\xE2\x80\xA6";

// The text when its measured width is at most maxWidth; else the longest start of it, cut at a
// character boundary, that still fits with "…" after it; "…" alone when nothing fits. A character
// is a lead or single byte with the continuation bytes (0x80-0xBF) that follow it, so invalid
// UTF-8 is cut whole as well and never split inside a sequence.
std::string EllipsizeToWidth(const iplug::igraphics::IGraphics& g, const iplug::igraphics::IText& style,
                             const std::string& text, float maxWidth);

}  // namespace halvorsk::controls
