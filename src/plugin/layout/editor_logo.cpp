#include "src/plugin/layout/editor_logo.h"

#include <cmath>
#include <span>

#include "framework/igraphics/resources.h"
#include "src/plugin/layout/editor_geometry.h"

// Embedded from src/resources by src/plugin/CMakeLists.txt.
extern const unsigned char kUlvarenLockupSvg[];
extern const std::size_t kUlvarenLockupSvg_size;

namespace ulvaren::plugin {

void RegisterLogo() {
  iplug::igraphics::RegisterResource(kLogoFile, std::span<const unsigned char>(kUlvarenLockupSvg, kUlvarenLockupSvg_size));
}

std::optional<iplug::igraphics::IRECT> LogoRect(float imageWidth, float imageHeight) {
  const bool usable = std::isfinite(imageWidth) && std::isfinite(imageHeight) && imageWidth > 0.f && imageHeight > 0.f;
  if (!usable) return std::nullopt;
  const float width = kLogoHeight * imageWidth / imageHeight;
  // A ratio past what a float holds gives no rectangle to draw in.
  if (!std::isfinite(width)) return std::nullopt;
  return iplug::igraphics::IRECT{kLogoLeft, kLogoTop, kLogoLeft + width, kLogoTop + kLogoHeight};
}

}  // namespace ulvaren::plugin
