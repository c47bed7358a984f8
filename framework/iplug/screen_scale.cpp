#include "framework/iplug/screen_scale.h"

#include <cmath>

namespace iplug {

float UsableScreenScale(float scale) {
  return std::isfinite(scale) && scale > 0.f && scale <= kMaxScreenScale ? scale : 1.f;
}

}  // namespace iplug
