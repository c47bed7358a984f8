/*
 * Size arithmetic for the editor window, with no state. It clamps a proposed size to limits and to
 * the design aspect. It also converts between the design size, the stored window size and the draw
 * scale, dividing or multiplying by the usable screen scale. Each float-to-int step goes through
 * RoundToInt, so no result overflows an int.
 */
#include "src/plugin/host/editor_size.h"

#include <algorithm>
#include <cmath>

#include "framework/iplug/screen_scale.h"
#include "src/plugin/product.h"

namespace ulvaren::plugin {
namespace {

// Rounded half away from zero and kept inside an int's range.
int RoundToInt(float value) {
  // Clamping to ±1e9 keeps the cast inside an int's range; infinities and NaN return 0 first.
  constexpr float kLargest = 1e9f;
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::round(std::clamp(value, -kLargest, kLargest)));
}

}  // namespace

bool ConstrainEditorSize(int& width, int& height, float screenScale) {
  const float s = iplug::UsableScreenScale(screenScale);
  int maxWidth = kEditorMaxWidth;
  int maxHeight = kEditorMaxHeight;
  // Only a scale above 1 raises the maxima; smaller scales keep the unscaled limits.
  if (s > 1.0f) {
    maxWidth = RoundToInt(static_cast<float>(kEditorMaxWidth) * s);
    maxHeight = RoundToInt(static_cast<float>(kEditorMaxHeight) * s);
  }
  const int proposedWidth = width;
  const int proposedHeight = height;
  width = std::clamp(width, kEditorMinWidth, maxWidth);
  height = std::clamp(height, kEditorMinHeight, maxHeight);
  const auto tooWide = [&] { return static_cast<float>(width) / static_cast<float>(height) > kEditorAspect; };
  const auto widthForHeight = [&] { width = RoundToInt(static_cast<float>(height) * kEditorAspect); };
  // Example: 1000 x 600 is wider than the aspect, so width becomes round(600 × 1.4012738) =
  // round(840.76) = 841, and the call returns false.
  if (tooWide()) {
    widthForHeight();
  } else {
    height = RoundToInt(static_cast<float>(width) / kEditorAspect);
    // A height rounded down can leave the pair a little too wide, which the next call would narrow
    // (a stored size that drifts on every restore): take that step now, so every size this rule
    // gives is one it keeps.
    if (tooWide()) widthForHeight();
  }
  // False means the caller's proposal was changed and it must use the adjusted pair.
  return width == proposedWidth && height == proposedHeight;
}

EditorSize DesignSizeAtScale(float windowScale) {
  return {RoundToInt(static_cast<float>(kEditorDesignWidth) * windowScale),
          RoundToInt(static_cast<float>(kEditorDesignHeight) * windowScale)};
}

EditorSize StateEditorSize(bool editorOpen, float drawScale, int storedWidth, int storedHeight, float screenScale) {
  if (editorOpen) {
    // With the editor open, the sides are truncated rather than rounded, after clamping to 0 ..
    // 1e9.
    return {static_cast<std::int32_t>(std::trunc(std::clamp(kEditorDesignWidth * drawScale, 0.0f, 1e9f))),
            static_cast<std::int32_t>(std::trunc(std::clamp(kEditorDesignHeight * drawScale, 0.0f, 1e9f)))};
  }
  const float s = iplug::UsableScreenScale(screenScale);
  // Example: a stored 1320 x 942 at screen scale 1.5 gives 880 x 628.
  return {RoundToInt(static_cast<float>(storedWidth) / s), RoundToInt(static_cast<float>(storedHeight) / s)};
}

EditorSize WindowSizeForRestoredSize(std::int32_t width, std::int32_t height, float screenScale) {
  const float s = iplug::UsableScreenScale(screenScale);
  const auto side = [s](std::int32_t stored, int largest) {
    // Clamping before the multiply bounds the result: a stored width of 5000 at scale 2 becomes
    // 1760, then 3520.
    return RoundToInt(static_cast<float>(std::clamp(stored, 1, largest)) * s);
  };
  return {side(width, kEditorMaxWidth), side(height, kEditorMaxHeight)};
}

float GraphicsScaleFor(int storedWidth, int storedHeight, float screenScale) {
  const float s = iplug::UsableScreenScale(screenScale);
  const float scale = std::min(static_cast<float>(storedHeight) / (s * kEditorDesignHeight),
                               static_cast<float>(storedWidth) / (s * kEditorDesignWidth));
  // A zero or negative side, or a NaN ratio, falls back to a scale of 1.
  return scale > 0.0f ? scale : 1.0f;
}

}  // namespace ulvaren::plugin
