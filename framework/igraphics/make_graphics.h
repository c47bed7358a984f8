#pragma once
// The make-graphics function the plug-in installs: a context for the delegate, drawn by the
// backend the platform provides (the X11 window in hosts; the image backend when none is set).

#include <functional>
#include <memory>

#include "framework/igraphics/graphics_backend.h"
#include "framework/igraphics/igraphics.h"

namespace iplug::igraphics {

// Makes the backend of a new context. Set once by the window layer (InstallX11Backend, before the
// first editor opens), or by a test before it opens one; read by MakeGraphics.
using BackendFactory = std::function<std::unique_ptr<GraphicsBackend>(IGraphics& graphics)>;
void SetBackendFactory(BackendFactory factory);

// [host-call lock], from the make-graphics function as the editor opens: a context of design size
// width x height at the given scale, owned by the caller (the delegate keeps it as its editor
// view).
IGraphics* MakeGraphics(iplug::IEditorDelegate& delegate, int width, int height, int fps = 60, float scale = 1.f);

}  // namespace iplug::igraphics
