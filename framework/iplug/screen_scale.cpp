/*
 * Rejects NaN, infinite, zero, negative and over-large scales, falling back to 1.
 */
#include "framework/iplug/screen_scale.h"

#include <cmath>

namespace iplug {

bool IsUsableScreenScale(float scale) { return std::isfinite(scale) && scale > 0.f && scale <= kMaxScreenScale; }

float UsableScreenScale(float scale) { return IsUsableScreenScale(scale) ? scale : 1.f; }

}  // namespace iplug
