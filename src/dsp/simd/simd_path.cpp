#include "src/dsp/simd/simd_path.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Written by tests and benchmarks on their main thread, read when objects are built.
std::atomic<int> gPathLimit{static_cast<int>(SimdPath::kAvx512)};

SimdPath Narrower(SimdPath a, SimdPath b) { return static_cast<int>(a) < static_cast<int>(b) ? a : b; }

// The environment's cap, for measuring the narrower paths of a built module; none when unset or
// unknown.
SimdPath EnvironmentLimit() {
  const char* value = std::getenv("ULVAREN_SIMD");
  if (value == nullptr) return SimdPath::kAvx512;
  if (std::strcmp(value, "sse2") == 0) return SimdPath::kSse2;
  if (std::strcmp(value, "avx2") == 0) return SimdPath::kAvx2;
  return SimdPath::kAvx512;
}

}  // namespace

SimdPath SupportedSimdPath() {
  // The compiler's processor check also asks the operating system whether it saves the wide
  // registers.
  static const SimdPath supported = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return SimdPath::kAvx512;
    if (__builtin_cpu_supports("avx2")) return SimdPath::kAvx2;
    return SimdPath::kSse2;
  }();
  return supported;
}

SimdPath DefaultSimdPath() {
  static const SimdPath allowed = Narrower(SupportedSimdPath(), EnvironmentLimit());
  return Narrower(allowed, static_cast<SimdPath>(gPathLimit.load(std::memory_order_relaxed)));
}

void LimitSimdPath(SimdPath widest) { gPathLimit.store(static_cast<int>(widest), std::memory_order_relaxed); }

const char* SimdPathName(SimdPath path) {
  switch (path) {
    case SimdPath::kAvx512:
      return "avx512";
    case SimdPath::kAvx2:
      return "avx2";
    case SimdPath::kSse2:
      break;
  }
  return "sse2";
}
