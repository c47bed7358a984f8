#pragma once
// The editor window's size rules. The framework stores the size in window pixels: the design
// size (880 x 628) times the window scale times the screen's scale. Pure functions.

#include <cstdint>

namespace ulvaren::plugin {

// 880 / 628 in single precision.
inline constexpr float kEditorAspect = 1.4012738f;

// Clips a proposed window size to 660 x 471 .. 1760 x 1256 (the upper limit times the screen
// scale above 1) and then to the design's aspect. True when the size was acceptable as proposed.
// Every size it gives back it accepts unchanged, so a stored size never drifts on a restore. Here
// and below, a screen scale of no use (iplug::UsableScreenScale) counts as 1.
bool ConstrainEditorSize(int& width, int& height, float screenScale);

struct EditorSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// 880 x 628 times a window scale, each side rounded half away from zero and kept inside an int's
// range; 0 x 0 for a scale that is not finite.
EditorSize DesignSizeAtScale(float windowScale);

// The size a state chunk stores, without the screen's scale: with the editor open, the design
// size times the draw scale (truncated); closed, the stored window size divided by the screen
// scale (rounded, halves away from zero).
EditorSize StateEditorSize(bool editorOpen, float drawScale, int storedWidth, int storedHeight, float screenScale);

// The window size for a size read from a state chunk (both sides > 0): each side limited to the
// largest design-scaled size before it is multiplied by the screen scale and rounded, so no
// stored value can overflow.
EditorSize WindowSizeForRestoredSize(std::int32_t width, std::int32_t height, float screenScale);

// The draw scale of a new graphics context for the stored window size: the smaller of the two
// side ratios to the design size, 1 when that is not above 0.
float GraphicsScaleFor(int storedWidth, int storedHeight, float screenScale);

}  // namespace ulvaren::plugin
