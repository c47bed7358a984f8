#pragma once
// A run of input samples read as GuardedInput reads each one (input_guard.h) and rounded to single
// precision, on the vectors of a SIMD path: the way the sections that compute in float take their
// channels.

#include <cstring>

#include "src/dsp/input_guard.h"
#include "src/dsp/simd/simd.h"

namespace dsp_inputs {

// GuardedInput on each lane of a vector of doubles.
template <class D>
DSP_INLINE D Usable(const D& in) {
  using namespace dsp_simd;
  return Select(Magnitude(in) <= kLargestInputMagnitude, in, D{});
}

// out[i] = static_cast<float>(GuardedInput(in[i])) for i < count.
template <class V>
DSP_INLINE void ReadGuarded(const double* in, float* out, int count) {
  using namespace dsp_simd;
  using D = DoubleOf<V>;
  constexpr int kHalf = kLanes<V> / 2;
  int i = 0;
  for (; i + kLanes<V> <= count; i += kLanes<V>) {
    D low, high;
    std::memcpy(&low, in + i, sizeof low);
    std::memcpy(&high, in + i + kHalf, sizeof high);
    Store(out + i, JoinToFloat(Usable(low), Usable(high)));
  }
  for (; i < count; ++i) out[i] = static_cast<float>(GuardedInput(in[i]));
}

}  // namespace dsp_inputs
