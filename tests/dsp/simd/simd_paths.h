#pragma once
// Runs a check on every SIMD path this machine has, each with the DSP objects it builds taking that
// path, and names the paths that ran (in the test's output and its "simd_paths" property).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "src/dsp/simd/simd_path.h"

namespace dsp_test {

// While it lives, objects built take at most `path`.
class ScopedSimdPath {
 public:
  explicit ScopedSimdPath(SimdPath path) { LimitSimdPath(path); }
  ~ScopedSimdPath() { LimitSimdPath(SimdPath::kAvx512); }
  ScopedSimdPath(const ScopedSimdPath&) = delete;
  ScopedSimdPath& operator=(const ScopedSimdPath&) = delete;
};

// check(path) for sse2 and every wider path the processor supports.
template <class Check>
void ForEachSimdPath(Check&& check) {
  std::string ran;
  for (int p = 0; p <= static_cast<int>(SupportedSimdPath()); ++p) {
    const SimdPath path = static_cast<SimdPath>(p);
    SCOPED_TRACE(std::string("SIMD path ") + SimdPathName(path));
    const ScopedSimdPath scope(path);
    check(path);
    if (!ran.empty()) ran += ' ';
    ran += SimdPathName(path);
  }
  ::testing::Test::RecordProperty("simd_paths", ran);
  std::printf("SIMD paths run: %s\n", ran.c_str());
}

}  // namespace dsp_test
