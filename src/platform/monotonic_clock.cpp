/*
 * Reads std::chrono::steady_clock and returns its time since the clock's epoch in nanoseconds.
 */
#include "src/platform/monotonic_clock.h"

#include <chrono>

namespace halvorsk::platform {

std::int64_t SteadyClockNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace halvorsk::platform
