// The X11 backend before any window is open: what its constructor builds from its own members.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "framework/igraphics/x11_backend.h"
#include "tests/x11/scene_plug.h"

namespace x11test {
namespace {

using namespace iplug::igraphics;

// The back buffer is made from the backend's own size members, so it must not depend on what the
// storage held before: built in storage filled with a pattern (as a reused heap block is), it is
// the 1 x 1 image the size starts at.
TEST(X11Backend, TheFirstBackBufferIsOnePixelWhateverTheStorageHeld) {
  auto* plug = new ScenePlug;
  {
    IGraphics graphics(*plug, kDesignWidth, kDesignHeight);
    for (const unsigned char fill : {0x00, 0xBE, 0xFF}) {
      alignas(X11Backend) unsigned char storage[sizeof(X11Backend)];
      std::memset(storage, fill, sizeof storage);
      auto* backend = new (storage) X11Backend(graphics);
      cairo_surface_t* surface = backend->GetSurface();
      EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS) << int(fill);
      EXPECT_EQ(cairo_image_surface_get_width(surface), 1) << int(fill);
      EXPECT_EQ(cairo_image_surface_get_height(surface), 1) << int(fill);
      backend->~X11Backend();
    }
  }
  plug->release();
}

}  // namespace
}  // namespace x11test
