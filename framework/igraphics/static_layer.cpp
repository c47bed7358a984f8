/*
 * Caches one ARGB image of a control's unchanging drawing for the device rectangle and scale it
 * was made at. Renew swaps in a fresh transparent image and records both, Holds tells a later
 * frame whether it may reuse it, Invalidate drops it, and FindOpaqueRows, called once the caller
 * has drawn, measures the band of fully opaque rows.
 */
#include "framework/igraphics/static_layer.h"

#include <cstdint>

namespace iplug::igraphics {

void StaticLayer::Invalidate() {
  if (mSurface != nullptr) cairo_surface_destroy(mSurface);
  mSurface = nullptr;
}

bool StaticLayer::Holds(const IRECT& device, float scale) const {
  return mSurface != nullptr && device == mDevice && scale == mScale;
}

cairo_surface_t* StaticLayer::Renew(const IRECT& device, float scale) {
  Invalidate();
  const int width = int(device.W()), height = int(device.H());
  // int truncates, so a rectangle 0.9 pixels wide gives width 0: no image is made, and the
  // previous one stays dropped.
  if (width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  mSurface = surface;
  mDevice = device;
  mScale = scale;
  mOpaqueTop = mOpaqueBottom = 0;
  return mSurface;
}

void StaticLayer::FindOpaqueRows() {
  mOpaqueTop = mOpaqueBottom = 0;
  if (mSurface == nullptr) return;
  // Flushing makes Cairo finish pending drawing before the pixel bytes are read directly; in
  // ARGB32 alpha is the top byte of each native 32-bit word.
  cairo_surface_flush(mSurface);
  const int width = cairo_image_surface_get_width(mSurface), height = cairo_image_surface_get_height(mSurface);
  const int stride = cairo_image_surface_get_stride(mSurface);
  const unsigned char* data = cairo_image_surface_get_data(mSurface);
  const auto opaque = [&](int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
    for (int x = 0; x < width; ++x)
      if ((row[x] >> 24) != 0xFFu) return false;
    return true;
  };
  // The first opaque row and the run of them from there: a layer with a soft edge above and
  // below (a rounded back) has one such band.
  int top = 0;
  while (top < height && !opaque(top)) ++top;
  int bottom = top;
  while (bottom < height && opaque(bottom)) ++bottom;
  mOpaqueTop = top;
  mOpaqueBottom = bottom;
}

}  // namespace iplug::igraphics
