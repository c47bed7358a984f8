/*
 * Owns one Cairo ARGB32 image surface that IGraphics draws each frame into, and replaces it only
 * when the pixel size changes. Tests read it back as unpremultiplied colours or as a PNG file. A
 * modal loop is a single pass: draw, let the script send its events, draw again, then report
 * whether the box finished.
 */
#include "framework/igraphics/image_backend.h"

#include <algorithm>
#include <cstdint>

#include "framework/igraphics/igraphics.h"

namespace iplug::igraphics {
namespace {

cairo_surface_t* MakeSurface(int width, int height) {
  // Sizes below one are raised to one, so a zero or negative size still gives a surface, and
  // PixelWidth then reports 1.
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
}

}  // namespace

ImageBackend::ImageBackend(int width, int height) : mSurface(MakeSurface(width, height)) {}

ImageBackend::~ImageBackend() { cairo_surface_destroy(mSurface); }

void ImageBackend::SetSurfaceSize(int width, int height) {
  // An equal size keeps the surface and its pixels; any other size discards the old pixels.
  if (width == PixelWidth() && height == PixelHeight()) return;
  cairo_surface_destroy(mSurface);
  mSurface = MakeSurface(width, height);
}

void ImageBackend::RequestWindowSize(int width, int height) {
  mSizeRequests.emplace_back(width, height);
}

bool ImageBackend::RunModalLoop(IGraphics& graphics, const std::function<bool()>& finished) {
  // Without a script nothing can answer the box, so the loop reports failure at once.
  if (!mModalScript) return false;
  // Drawn before the script so the box is on the surface, and after so its answer shows.
  graphics.DrawFrame();
  mModalScript(graphics);
  graphics.DrawFrame();
  return finished();
}

int ImageBackend::PixelWidth() const { return cairo_image_surface_get_width(mSurface); }
int ImageBackend::PixelHeight() const { return cairo_image_surface_get_height(mSurface); }

IColor ImageBackend::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= PixelWidth() || y >= PixelHeight()) return COLOR_TRANSPARENT;
  // Flushed so that pending Cairo drawing reaches memory before the bytes are read directly.
  cairo_surface_flush(mSurface);
  const unsigned char* row = cairo_image_surface_get_data(mSurface) + y * cairo_image_surface_get_stride(mSurface);
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
  const int a = (p >> 24) & 0xFF;
  if (a == 0) return COLOR_TRANSPARENT;
  // Rounds to nearest: for alpha 128 and a stored channel of 64, (64*255+64)/128 gives 128.
  auto unpremultiply = [a](std::uint32_t c) { return static_cast<int>((c * 255 + a / 2) / a); };
  return {a, unpremultiply((p >> 16) & 0xFF), unpremultiply((p >> 8) & 0xFF), unpremultiply(p & 0xFF)};
}

bool ImageBackend::WritePNG(const std::string& path) const {
  cairo_surface_flush(mSurface);
  return cairo_surface_write_to_png(mSurface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace iplug::igraphics
