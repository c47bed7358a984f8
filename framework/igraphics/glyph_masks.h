#pragma once
// Coverage masks of glyphs and texts, for drawing text at its unrounded pen positions. A glyph's
// pixels depend on where inside a device pixel its origin falls, so a mask is made for the glyph
// at that phase, from its outline, and kept (in a ShapeMaskCache) under the glyph, its scaled
// font and the phase. A text's mask is its glyphs' masks added up, kept under the text, its scaled
// font and where inside a pixel its pen starts: an editor draws most texts again where they were.

#include <cairo.h>

#include <string>

#include "framework/igraphics/shape_mask_cache.h"

namespace iplug::igraphics {

struct FontFace;

// A rectangle in device space.
struct DeviceBox {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
};
// The device box around the corners of the rectangle (x0, y0)-(x1, y1) taken through m.
DeviceBox DeviceBoxOf(const cairo_matrix_t& m, double x0, double y0, double x1, double y1);

// Glyph origins are kept to a sixteenth of a device pixel: ink moves by at most 1/32 pixel from
// its pen position, far below what antialiasing shows, and a glyph has at most 256 phases.
inline constexpr int kGlyphPhaseSteps = 16;

// A device-space glyph origin: a whole pixel and the phase inside it, in steps of 1/kGlyphPhaseSteps.
struct GlyphOrigin {
  int x = 0;
  int y = 0;
  int phaseX = 0;
  int phaseY = 0;
};

// The nearest origin on the phase grid; false where the point is not finite or lies beyond any
// window.
bool SplitGlyphOrigin(double deviceX, double deviceY, GlyphOrigin& origin);

// The key of a glyph of font (the face the scaled font was made from) at the origin's phase: the
// face, the scaled font's em size and transform, the glyph and the phase.
void MakeGlyphMaskKey(const FontFace& font, cairo_scaled_font_t* scaledFont, unsigned long glyph,
                      const GlyphOrigin& origin, ShapeMaskCache::Key& key);

// The key of the text of font with its pen origin at (fractionX, fractionY) from a whole device
// pixel: the face, the scaled font's em size and transform, the offset and the text's bytes.
void MakeTextMaskKey(const FontFace& font, cairo_scaled_font_t* scaledFont, const std::string& text,
                     double fractionX, double fractionY, ShapeMaskCache::Key& key);

// The coverage of the glyph's outline filled at the origin's phase, as an A8 mask whose top left
// pixel lies at (left, top) from the origin's whole pixel; an empty (0 x 0) mask for a glyph
// without ink, nullptr if Cairo fails.
cairo_surface_t* RenderGlyphMask(cairo_scaled_font_t* scaledFont, unsigned long glyph, const GlyphOrigin& origin,
                                 int& left, int& top);

}  // namespace iplug::igraphics
