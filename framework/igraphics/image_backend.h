#pragma once
// The headless backend: frames are drawn into a Cairo image surface (ARGB, premultiplied), which
// tests probe and write as PNG. It has no events of its own; a modal script stands in for the user
// while a message box waits.

#include <functional>
#include <string>
#include <vector>

#include "framework/igraphics/graphics_backend.h"
#include "framework/igraphics/icolor.h"

namespace iplug::igraphics {

class ImageBackend final : public GraphicsBackend {
 public:
  using ModalScript = std::function<void(IGraphics& graphics)>;

  ImageBackend(int width, int height);
  ~ImageBackend() override;

  // There is no platform window: the backend stands for it.
  void* OpenWindow(void* parent) override { (void)parent; return this; }
  cairo_surface_t* GetSurface() override { return mSurface; }
  void SetSurfaceSize(int width, int height) override;
  void Present(const std::vector<IRECT>& deviceRects) override { mPresented = deviceRects; }
  void SetCursor(ECursor cursor) override { mCursor = cursor; }
  void RequestWindowSize(int width, int height) override;
  float GetScreenScale() const override { return mScreenScale; }
  // Runs the script (once per call) while the box is open; it answers by sending events.
  bool RunModalLoop(IGraphics& graphics, const std::function<bool()>& finished) override;

  void SetScreenScale(float scale) { mScreenScale = scale; }
  void SetModalScript(ModalScript script) { mModalScript = std::move(script); }

  int PixelWidth() const;
  int PixelHeight() const;
  // The colour of a device pixel, not premultiplied; transparent outside the surface.
  IColor GetPixel(int x, int y) const;
  bool WritePNG(const std::string& path) const;

  ECursor GetCursor() const { return mCursor; }
  const std::vector<IRECT>& LastPresented() const { return mPresented; }
  // The sizes asked of the platform window, in order.
  const std::vector<std::pair<int, int>>& WindowSizeRequests() const { return mSizeRequests; }

 private:
  cairo_surface_t* mSurface = nullptr;
  float mScreenScale = 1.f;
  ECursor mCursor = ARROW;
  std::vector<IRECT> mPresented;
  std::vector<std::pair<int, int>> mSizeRequests;
  ModalScript mModalScript;
};

}  // namespace iplug::igraphics
