#pragma once
// Fonts parsed once per process from the embedded resources, shared by every editor: FreeType
// faces wrapped as Cairo font faces. Cairo caches scaled fonts beyond any one editor's life, so the
// faces live until the process ends.

#include <cairo.h>

#include <string>

namespace iplug::igraphics {

struct FontFace {
  cairo_font_face_t* face = nullptr;
  double ascender = 0.0;   // above the baseline, in em
  double descender = 0.0;  // below the baseline, in em (positive)

  // The em size that gives a line (ascender to descender) of lineHeight.
  double EmSizeForLineHeight(double lineHeight) const {
    const double line = ascender + descender;
    return line > 0.0 ? lineHeight / line : lineHeight;
  }
};

// The face of the resource file (see resources.h); nullptr when it is missing or no font.
// [any] (a lock of its own: FreeType's library object is not thread-safe).
const FontFace* LoadFontFace(const std::string& resourceName);

}  // namespace iplug::igraphics
