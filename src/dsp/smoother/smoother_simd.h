#pragma once
// Four floats in one SSE register, for the Smoother's loops over independent values (bins, output
// samples). Each lane does exactly the arithmetic of the scalar code, in the same order, so vector
// and scalar paths give the same bits. The overloads let one template serve both: float for a
// single value, SmootherFloat4 for four neighbours.

#include <cstring>

namespace smoother_simd {

typedef float SmootherFloat4 __attribute__((vector_size(16)));
typedef int SmootherMask4 __attribute__((vector_size(16)));

template <class V>
inline V LoadLanes(const float* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class V>
inline void StoreLanes(float* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

inline SmootherFloat4 Broadcast4(float v) { return SmootherFloat4{v, v, v, v}; }

// mask ? a : b, lane by lane for vectors (masks come from vector comparisons).
inline float Select(bool mask, float a, float b) { return mask ? a : b; }
inline SmootherFloat4 Select(SmootherMask4 mask, SmootherFloat4 a, SmootherFloat4 b) { return mask ? a : b; }

// std::max(a, b): b where a < b, else a.
template <class V>
inline V MaxLanes(V a, V b) {
  return Select(a < b, b, a);
}

}  // namespace smoother_simd
