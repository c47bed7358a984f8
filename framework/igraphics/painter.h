#pragma once
// The painter: where every drawing call of IGraphics meets the pixels. It owns the frame's Cairo
// context (and the one that measures text), the stored shape masks and the layer's own rasteriser,
// and is the one place that picks the route a call takes:
//
//   call                   route                      taken where                 why
//   PaintShape             stored mask                the path has a curve or a   pills and knob rings come back
//   (the shape calls)      (painter_shape_masks.cpp)  slanted edge, its mask is   every frame; compositing a stored
//                                                     no more pixels than 256 x   mask costs a fraction of
//                                                     256, the blend is not       rasterising them (Clobber would
//                                                     Clobber                     also clear around the mask); and
//                                                                                 a mask of the whole shape gives
//                                                                                 the same pixels under any clip,
//                                                                                 where Cairo cuts such a shape
//                                                                                 along the clip first
//   FillPath, StrokePath   own rasteriser             a long graph, drawn over    Cairo steps through 15 sub-rows of
//                          (painter_graph_paths.cpp)  (the default blend) into    every pixel row a tall live curve
//                                                     the frame's image inside a  spans; the exact-area rasteriser
//                                                     whole-pixel clip            pays per edge
//   DrawText               stored text and glyph      the line's em is at most    each glyph stands at its unrounded
//                          masks (painter_text.cpp,   128 device pixels           pen position (Cairo's own glyphs
//                          glyph_masks.h)                                         round it to whole pixels); a text
//                                                                                 drawn again where it was costs one
//                                                                                 composite, as a stored shape does
//                          glyph outlines, Cairo      larger text                 a mask would cost what a fill does
//   all else, DrawSVG      Cairo                      always                      the reference: the other routes
//                                                                                 are tested against its pixels
//
// A route that cannot draw a call exactly declines it before it has painted anything, and Cairo
// draws it. Paths are built here in design pixels; outside a frame nothing may be built or painted
// (IGraphics asks InFrame first). [editor] only.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "framework/igraphics/coverage_rasterizer.h"
#include "framework/igraphics/icolor.h"
#include "framework/igraphics/irect.h"
#include "framework/igraphics/itext.h"
#include "framework/igraphics/pixel_rect.h"
#include "framework/igraphics/shape_mask_cache.h"

namespace iplug::igraphics {

class ISVG;
struct FontFace;

// A drawing angle (degrees, 0 pointing up, growing clockwise) in radians as Cairo, cos and sin take
// it: 0 pointing right, growing towards y, which points down. Arcs and whatever is drawn on them
// (a knob's pointer) share it.
constexpr double AngleToRadians(float degrees) { return (double(degrees) - 90.0) * std::numbers::pi / 180.0; }

class Painter {
 public:
  Painter() = default;
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // ---- frames
  // A context on the surface for one frame, at the device transform.
  void BeginFrame(cairo_surface_t* surface);
  // Flushes the surface and drops the context.
  void EndFrame();
  bool InFrame() const { return mCr != nullptr; }
  // Clips to the union of the device rectangles and draws at scale from the device origin, until
  // the matching PopClip restores the clip and transform before.
  void PushClip(std::span<const IRECT> deviceRects, float scale);
  void PopClip();
  // Paints the colour over everything inside the clip.
  void FillClip(const IColor& color, const IBlend* blend);

  // ---- static layers (static_layer.h)
  // Until EndLayer everything is drawn into the image, whose top left is the device pixel
  // (x, y), at scale and unclipped; the frame's context waits meanwhile. Not nested.
  void BeginLayer(cairo_surface_t* image, int x, int y, float scale);
  void EndLayer();
  bool InLayer() const { return mFrameCr != nullptr; }
  // The image composited over the frame inside its clip, its top left at the device pixel (x, y);
  // its rows [opaqueTop, opaqueBottom), opaque all across, are copied as they are.
  void PaintLayer(cairo_surface_t* image, int x, int y, int opaqueTop, int opaqueBottom);

  // ---- the current path, in design pixels; angles in degrees, 0 pointing up, clockwise
  void NewPath();
  void NewSubPath();
  void MoveTo(float x, float y);
  // A line from the current point, or a move where there is none.
  void LineTo(float x, float y);
  // A move to the first point and lines through the others (x, y pairs).
  void Polyline(std::initializer_list<float> xy);
  void Close();
  void Arc(float cx, float cy, float r, float a1, float a2, EWinding winding);
  // A whole turn from the circle's rightmost point, continuing the current sub-path.
  void Circle(float cx, float cy, float r);
  void Rect(const IRECT& bounds);
  void RoundRect(const IRECT& bounds, float cornerRadius);
  void Ellipse(const IRECT& bounds);

  // ---- painting the current path; it is cleared unless the options preserve it
  // Filled by the non-zero rule or stroked with butt caps and mitre joins, as paint says.
  void PaintShape(const IColor& color, const IBlend* blend, const ShapePaint& paint);
  void FillPath(const IColor& color, const IBlend* blend, const IFillOptions& options);
  void StrokePath(const IColor& color, const IBlend* blend, float thickness, const IStrokeOptions& options);

  // ---- text (validUtf8 is valid UTF-8) and documents
  // The advance width of the text at a line height, from an unscaled context: the same at every
  // draw scale, in or outside a frame. 0 for a line height not above 0 or taller than any screen.
  float MeasureText(const FontFace& font, float lineHeight, const std::string& validUtf8) const;
  // The text with its line box's top left at (left, top), turned by the style's angle about the
  // centre of bounds; each glyph at the pen position the measured widths give it.
  void DrawText(const FontFace& font, const IText& text, const std::string& validUtf8, const IRECT& bounds,
                float left, float top, const IBlend* blend);
  // The document scaled into bounds, its aspect ratio kept, centred.
  void DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend);
  // The font options of every context that measures or draws text, so that measured widths are
  // those of the glyphs drawn (painter_text.cpp).
  static void SetTextOptions(cairo_t* cr);

  // ---- the routes, on by default; off, their calls take Cairo's
  void EnableShapeMasks(bool enable);
  const ShapeMaskCache& GetShapeMasks() const { return mShapeMasks; }
  // The stored masks, the text's too, hold device pixels: a new scale needs new ones.
  void ClearShapeMasks() {
    mShapeMasks.Clear();
    mGlyphMasks.Clear();
    mTextMasks.Clear();
  }
  void EnableGraphPaths(bool enable) { mGraphPathsEnabled = enable; }
  std::size_t GraphPathsDrawn() const { return mGraphPathsDrawn; }

 private:
  // The text route (painter_text.cpp). A text's glyphs and their pen positions from its origin,
  // laid out on the measuring context: what MeasureText adds up is where DrawText puts them.
  struct TextLayout {
    const FontFace* font = nullptr;
    float lineHeight = 0.f;
    std::string text;
    std::vector<cairo_glyph_t> glyphs;
    double advance = 0.0;
  };
  // The layout of the text, kept until another is asked for (a draw measures its text first).
  const TextLayout& LayOutText(const FontFace& font, float lineHeight, const std::string& validUtf8) const;
  // The text's mask, stored or added up from its glyphs' masks, composited into the frame at the
  // pen origin with the frame's font, source and clip.
  void PaintTextMask(const FontFace& font, const TextLayout& layout, double originX, double originY);
  // The masks of the layout's glyphs, its pen origin at (originX, originY) in the user space that
  // toPixels takes to those pixels, held in mGlyphParts; the box they cover, in whole pixels from
  // the one where the pen starts (empty without ink).
  PixelRect CollectGlyphMasks(const FontFace& font, cairo_scaled_font_t* scaledFont, const TextLayout& layout,
                             const cairo_matrix_t& toPixels, double originX, double originY);
  // The parts added up, inside box, into coverage rows of stride bytes; the parts are released.
  void AddGlyphParts(const PixelRect& box, unsigned char* coverage, int stride);
  // The parts composited into the frame inside its clip, their pixels counted from (wholeX, wholeY).
  void PaintClippedGlyphParts(PixelRect box, double wholeX, double wholeY);
  // The glyphs, moved to the pen origin, filled from their outlines by Cairo.
  void FillGlyphOutlines(const TextLayout& layout, double originX, double originY);

  // The mask route (painter_shape_masks.cpp): the current path's stored mask, made on first use,
  // and the whole-pixel origin it is placed from; nullptr where the path is better drawn directly.
  const ShapeMaskCache::Mask* FindOrMakeShapeMask(const ShapePaint& paint, int& originX, int& originY);
  // Composites the current path's mask in the colour and clears the path; false, with nothing
  // done, where there is no mask for it.
  bool PaintThroughMask(const IColor& color, const IBlend* blend, const ShapePaint& paint);

  // The graph route (painter_graph_paths.cpp): the current path stroked or filled by the own
  // rasteriser straight into the frame's image where it is a graph that this draws exactly (see
  // graph_stroke.h), and cleared; false, with nothing done, where Cairo must draw it.
  struct DirectTarget;
  // The frame's image and clip where the painter may write into them itself.
  bool FindDirectTarget(DirectTarget& target);
  // The current path in device space into mGraphs, one graph per sub-path; false for curves, x going
  // back, points far outside the target, closed sub-paths unless allowed, or a short path.
  bool CurrentPathAsGraphs(const DirectTarget& target, bool closesAllowed);
  // Paints mGraphRasterizer's shape and clears the path.
  void PaintDirect(const DirectTarget& target, const IColor& color, const IBlend* blend);
  bool StrokeGraph(const IColor& color, const IBlend* blend, float thickness, const IStrokeOptions& options);
  bool FillGraph(const IColor& color, const IBlend* blend);

  cairo_t* mCr = nullptr;                 // valid while a frame draws
  cairo_t* mFrameCr = nullptr;            // the frame's, while a layer is drawn into mCr
  mutable cairo_t* mMeasureCr = nullptr;  // made on the first measure
  mutable TextLayout mLayout;
  // Each room for every glyph and text of a busy editor at scale 2, several times over.
  static constexpr std::size_t kTextMaskBudgetBytes = std::size_t(2) << 20;
  ShapeMaskCache mGlyphMasks{kTextMaskBudgetBytes};
  ShapeMaskCache mTextMasks{kTextMaskBudgetBytes};
  ShapeMaskCache::Key mGlyphKey;  // reused for every mask looked up
  ShapeMaskCache::Key mTextKey;
  struct GlyphPart {
    cairo_surface_t* mask;  // a reference, held while the text's mask is put together
    int x, y;               // its top left pixel
  };
  std::vector<GlyphPart> mGlyphParts;
  std::vector<unsigned char> mClippedCoverage;  // a text too large to store, added up inside the clip
  std::vector<cairo_glyph_t> mPlacedGlyphs;
  bool mShapeMasksEnabled = true;
  ShapeMaskCache mShapeMasks;
  bool mGraphPathsEnabled = true;
  std::size_t mGraphPathsDrawn = 0;
  CoverageRasterizer mGraphRasterizer;
  std::vector<std::uint8_t> mCoverageRow;  // PaintCoverage's row of masks
  std::vector<std::vector<DevicePoint>> mGraphs;  // the current path's sub-paths, reused
  std::vector<DevicePoint> mGraphOutline;
};

}  // namespace iplug::igraphics
