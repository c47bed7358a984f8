#pragma once
// Run-time choice of the instruction set for the DSP's vector loops. The module is built for
// baseline x86-64 (SSE2) and loads on any such processor; a loop written as a template over the
// lane type (simd.h) is compiled three times, for SSE2, AVX2 and AVX-512F, and each object takes
// the widest path the processor runs when it is built. Every path gives the same bits.

#include <utility>

#include "src/dsp/simd/simd.h"

enum class SimdPath { kSse2 = 0, kAvx2 = 1, kAvx512 = 2 };

// The widest path this processor and its operating system run.
SimdPath SupportedSimdPath();

// The path that DSP objects built from now on take: the supported one, lowered by the environment
// variable ULVAREN_SIMD ("sse2" or "avx2", read once) or by LimitSimdPath.
SimdPath DefaultSimdPath();

// Tests and benchmarks: no object built from now on takes a path wider than `widest` (nor wider
// than the supported one). Objects that exist keep theirs.
void LimitSimdPath(SimdPath widest);

// "sse2", "avx2" or "avx512".
const char* SimdPathName(SimdPath path);

namespace simd_path_detail {

template <class Body>
void RunSse2(Body& body) {
  body.template operator()<dsp_simd::Float4>();
}

template <class Body>
__attribute__((target("avx2"))) void RunAvx2(Body& body) {
  body.template operator()<dsp_simd::Float8>();
}

template <class Body>
__attribute__((target("avx512f"))) void RunAvx512(Body& body) {
  body.template operator()<dsp_simd::Float16>();
}

}  // namespace simd_path_detail

// Runs body.template operator()<V>() with the float vector of the path, compiled for that path's
// instruction set. The body is a generic lambda marked DSP_LOOP, and everything it calls is
// DSP_INLINE, so that all of it is compiled for that instruction set:
//   RunOnPath(path, [&]<class V>() DSP_LOOP { ... });
#define DSP_LOOP __attribute__((always_inline))

template <class Body>
void RunOnPath(SimdPath path, Body&& body) {
  switch (path) {
    case SimdPath::kAvx512:
      simd_path_detail::RunAvx512(body);
      return;
    case SimdPath::kAvx2:
      simd_path_detail::RunAvx2(body);
      return;
    case SimdPath::kSse2:
      break;
  }
  simd_path_detail::RunSse2(body);
}
