/*
 * Creates each graphics context and attaches a backend from the stored factory when one is set.
 * The factory lives in a function-local static that is created on first use.
 */
#include "framework/igraphics/make_graphics.h"

namespace iplug::igraphics {
namespace {

BackendFactory& Factory() {
  static BackendFactory factory;
  return factory;
}

}  // namespace

void SetBackendFactory(BackendFactory factory) { Factory() = std::move(factory); }

IGraphics* MakeGraphics(iplug::IEditorDelegate& delegate, int width, int height, int fps, float scale) {
  auto* graphics = new IGraphics(delegate, width, height, fps, scale);
  if (Factory()) {
    // A factory that returns null leaves the context without a backend.
    if (std::unique_ptr<GraphicsBackend> backend = Factory()(*graphics)) graphics->SetBackend(std::move(backend));
  }
  return graphics;
}

}  // namespace iplug::igraphics
