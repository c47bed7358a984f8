// The mask route: a shape call's path painted by compositing its stored coverage mask (see
// shape_mask_cache.h), made by Cairo the first time the shape is met at its sub-pixel offset.

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/igraphics/cairo_state.h"
#include "framework/igraphics/painter.h"

namespace iplug::igraphics {

const ShapeMaskCache::Mask* Painter::FindOrMakeShapeMask(const ShapePaint& paint, int& originX, int& originY) {
  cairo_matrix_t ctm;
  cairo_get_matrix(mCr, &ctm);
  const DevicePath devicePath = CopyDevicePath(mCr);

  ShapeMaskCache::Key key;
  if (!MakeShapeMaskKey(*devicePath, ctm, paint, key, originX, originY)) return nullptr;
  if (const ShapeMaskCache::Mask* mask = mShapeMasks.Find(key)) return mask;

  // Not met before: the shape's device pixels, with one to spare for antialiasing.
  ApplyShapePaint(mCr, paint);
  double x1, y1, x2, y2;
  if (paint.stroke)
    cairo_stroke_extents(mCr, &x1, &y1, &x2, &y2);
  else
    cairo_fill_extents(mCr, &x1, &y1, &x2, &y2);
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y1}, std::pair{x1, y2}, std::pair{x2, y2}}) {
    cairo_user_to_device(mCr, &x, &y);
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  // Past this many pixels compositing a mask costs about what rasterising the shape does.
  constexpr double kMaxMaskPixels = 256.0 * 256.0;
  const double width = std::ceil(right) - std::floor(left) + 2.0, height = std::ceil(bottom) - std::floor(top) + 2.0;
  if (!(right > left) || !(bottom > top) || !(width * height <= kMaxMaskPixels)) return nullptr;

  const int maskLeft = int(std::floor(left)) - 1, maskTop = int(std::floor(top)) - 1;
  cairo_surface_t* surface = RenderShapeMask(*devicePath, ctm, paint, maskLeft, maskTop, int(width), int(height));
  return surface ? mShapeMasks.Insert(std::move(key), surface, maskLeft - originX, maskTop - originY) : nullptr;
}

bool Painter::PaintThroughMask(const IColor& color, const IBlend* blend, const ShapePaint& paint) {
  int originX = 0, originY = 0;
  const ShapeMaskCache::Mask* mask = FindOrMakeShapeMask(paint, originX, originY);
  if (!mask) return false;
  SetSource(mCr, color, blend);
  cairo_new_path(mCr);
  cairo_save(mCr);
  cairo_identity_matrix(mCr);
  cairo_mask_surface(mCr, mask->surface, originX + mask->x, originY + mask->y);
  cairo_restore(mCr);
  return true;
}

}  // namespace iplug::igraphics
