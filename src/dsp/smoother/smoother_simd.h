#pragma once
// The names under which the Smoother's node curves use the DSP's SIMD vocabulary (simd.h).

#include "src/dsp/simd/simd.h"

namespace smoother_simd {

using SmootherFloat4 = dsp_simd::Float4;
using dsp_simd::Select;

template <class V>
DSP_INLINE V LoadLanes(const float* p) {
  return dsp_simd::Load<V>(p);
}

template <class V>
DSP_INLINE void StoreLanes(float* p, const V& v) {
  dsp_simd::Store(p, v);
}

template <class V>
DSP_INLINE V MaxLanes(const V& a, const V& b) {
  return dsp_simd::Max(a, b);
}

}  // namespace smoother_simd
