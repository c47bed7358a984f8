#include "src/editor/controls/frame_step.h"

#include <algorithm>

namespace halvorsk::controls {

double StepSeconds(std::int64_t fromNs, std::int64_t toNs, double maxSeconds) {
  constexpr double kNanosecondsPerSecond = 1e9;
  if (toNs <= fromNs) return 0.0;
  // Unsigned, so that no pair of readings can overflow the difference.
  const auto elapsedNs = static_cast<std::uint64_t>(toNs) - static_cast<std::uint64_t>(fromNs);
  return std::min(static_cast<double>(elapsedNs) / kNanosecondsPerSecond, maxSeconds);
}

}  // namespace halvorsk::controls
