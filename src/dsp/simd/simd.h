#pragma once
// The DSP's one SIMD vocabulary: GCC vector types of 4, 8 and 16 floats (one SSE, AVX or AVX-512
// register) and the lane-wise operations the sections use on them. Each operation does on every
// lane exactly what the scalar code does on one value, in the same order, so a loop written once
// as a template over the lane type (float for one value at a time) gives the same bits on every
// path. simd_path.h compiles such a loop for the instruction set of the processor.
//
// Everything here is inlined into its caller (DSP_INLINE): a function compiled for a wider
// instruction set then inlines the whole loop, and no vector ever crosses a call. So the calling
// convention for wide vectors that -Wpsabi warns about never applies: the warning is off inside
// this vocabulary (pushed and popped) and for the DSP's own files (src/dsp/CMakeLists.txt); a file
// elsewhere that includes this keeps it for its own code.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#define DSP_INLINE __attribute__((always_inline)) inline

// On arrays that the loops read in vectors: they then start on a whole AVX-512 register and cache
// line, so vectors at multiples of 16 floats from their start never straddle two cache lines.
#define DSP_ALIGNED alignas(64)

// The plain functions below are compiled in every file that includes this one, with the templates
// they call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace dsp_simd {

typedef float Float4 __attribute__((vector_size(16)));
typedef float Float8 __attribute__((vector_size(32)));
typedef float Float16 __attribute__((vector_size(64)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));
typedef std::int32_t Int8 __attribute__((vector_size(32)));
typedef std::int32_t Int16 __attribute__((vector_size(64)));
typedef double Double2 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));
typedef double Double8 __attribute__((vector_size(64)));
typedef std::int64_t Int64x2 __attribute__((vector_size(16)));
typedef std::int64_t Int64x4 __attribute__((vector_size(32)));
typedef std::int64_t Int64x8 __attribute__((vector_size(64)));

// Lanes of a float vector type; 1 for float itself.
template <class V>
inline constexpr int kLanes = sizeof(V) / sizeof(float);

// The companions of a float vector: its integer lanes (masks, bit work), and the double vector of
// half its lanes with the 64-bit integers of the same width.
template <class V>
struct Companions;
template <>
struct Companions<float> {
  using Int = std::int32_t;
};
template <>
struct Companions<Float4> {
  using Int = Int4;
  using Double = Double2;
  using Int64 = Int64x2;
};
template <>
struct Companions<Float8> {
  using Int = Int8;
  using Double = Double4;
  using Int64 = Int64x4;
};
template <>
struct Companions<Float16> {
  using Int = Int16;
  using Double = Double8;
  using Int64 = Int64x8;
};
template <class V>
using IntOf = typename Companions<V>::Int;
template <class V>
using DoubleOf = typename Companions<V>::Double;
template <class V>
using Int64Of = typename Companions<V>::Int64;

// ---- Loads, stores, lanes ----------------------------------------------------------------------

// Unaligned loads and stores of a whole vector (or one value), of floats or of 32-bit integers.
template <class V, class T>
DSP_INLINE V Load(const T* p) {
  static_assert(sizeof(T) * kLanes<V> == sizeof(V));
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class V, class T>
DSP_INLINE void Store(T* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// The first `count` lanes from p, the others 0; and the first `count` lanes stored to p. For the
// last bins of a table that is not a multiple of the lanes.
template <class V>
DSP_INLINE V LoadPartial(const float* p, int count) {
  V v = {};
  for (int lane = 0; lane < count; ++lane) v[lane] = p[lane];
  return v;
}

template <class V>
DSP_INLINE void StorePartial(float* p, const V& v, int count) {
  for (int lane = 0; lane < count; ++lane) p[lane] = v[lane];
}

// Every lane set to v, except that -0 becomes +0 (the form 0 + v is the one the compiler turns
// into a plain broadcast at every width); values that may be -0 are loaded from memory instead.
template <class V>
DSP_INLINE V Broadcast(float v) {
  return V{} + v;
}

// The same bits as another type of the same size (a float vector as its integer lanes, say).
template <class To, class From>
DSP_INLINE To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Lane i is first + i.
template <class V>
DSP_INLINE IntOf<V> Iota(std::int32_t first) {
  constexpr std::int32_t kLaneIndex[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  if constexpr (kLanes<V> == 1)
    return first;
  else
    return Load<IntOf<V>>(kLaneIndex) + first;
}

// The processor's gathers, in functions of their own instruction set, which the compiler inlines
// into the wider paths that call them.
__attribute__((target("avx2"))) inline Float8 HardwareGather(const float* base, const Int8& index) {
  return __builtin_ia32_gathersiv8sf(Float8{}, base, index, BitCast<Float8>(Int8{} - 1), sizeof(float));
}
__attribute__((target("avx512f"))) inline Float16 HardwareGather(const float* base, const Int16& index) {
  return __builtin_ia32_gathersiv16sf(Float16{}, base, index, 0xffff, sizeof(float));
}

// Lane i is base[index[i]], the indices read from memory.
template <class V>
DSP_INLINE V GatherAt(const float* base, const std::int32_t* index) {
  if constexpr (kLanes<V> == 1) {
    return base[index[0]];
  } else if constexpr (kLanes<V> >= 8) {
    return HardwareGather(base, Load<IntOf<V>>(index));
  } else {
    V v;
    for (int lane = 0; lane < kLanes<V>; ++lane) v[lane] = base[index[lane]];
    return v;
  }
}

// The processor's permutes of eight or sixteen floats by lane indices: lane i of the result is lane
// index[i] of v (of a followed by b), only the low three (four) bits of the index taken.
__attribute__((target("avx2"))) inline Float8 HardwarePermute(const Float8& v, const Int8& index) {
  return __builtin_ia32_permvarsf256(v, index);
}
__attribute__((target("avx512f"))) inline Float16 HardwarePermute(const Float16& a, const Float16& b,
                                                                   const Int16& index) {
  return __builtin_ia32_vpermt2varps512_mask(index, a, b, 0xffff);
}

// Lane i is p[i / 4]: each of the first lanes / 4 values four times. Reads a whole vector from p.
template <class V>
DSP_INLINE V RepeatEachFourTimes(const float* p) {
  if constexpr (kLanes<V> <= 4) {
    return Broadcast<V>(p[0]);
  } else if constexpr (kLanes<V> == 8) {
    const V v = Load<V>(p);
    return __builtin_shufflevector(v, v, 0, 0, 0, 0, 1, 1, 1, 1);
  } else {
    const V v = Load<V>(p);
    return __builtin_shufflevector(v, v, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  }
}

// Makes the compiler hold v in a register from here on. A vector that several multiplications use
// is otherwise loaded again for each, and unaligned loads that cross cache lines are what limits
// the convolution.
template <class V>
DSP_INLINE void KeepInRegister(V& v) {
  asm("" : "+v"(v));
}

// ---- Selection and comparison ------------------------------------------------------------------

// mask ? a : b, lane by lane; masks come from vector comparisons (every bit of a lane set or
// clear; bool for float).
//
// On the AVX-512 path GCC 12 keeps a comparison made in a template as a mask of its own type,
// which it can use for one selection but splits into lanes when masks are combined: so masks are
// never joined with & or |, and selections nested in each other choose between different values
// (Select(a, x, Select(b, x, y)) becomes a & b). One comparison per mask, and a ?: on vectors only
// through Select, which is written with bit operations for the same reason.
template <class V>
DSP_INLINE V Select(bool mask, const V& a, const V& b) {
  return mask ? a : b;
}
template <class V, class M>
DSP_INLINE V Select(const M& mask, const V& a, const V& b) {
  return BitCast<V>((BitCast<M>(a) & mask) | (BitCast<M>(b) & ~mask));
}

// The lanes of v and-ed together, by folding the upper half onto the lower.
DSP_INLINE std::int32_t AndOfLanes(const Int4& v) {
  const Int4 half = v & __builtin_shufflevector(v, v, 2, 3, 2, 3);
  return half[0] & half[1];
}
DSP_INLINE std::int32_t AndOfLanes(const Int8& v) {
  return AndOfLanes(__builtin_shufflevector(v, v, 0, 1, 2, 3) & __builtin_shufflevector(v, v, 4, 5, 6, 7));
}
DSP_INLINE std::int32_t AndOfLanes(const Int16& v) {
  return AndOfLanes(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7) &
                    __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15));
}

// True when every lane of the mask (of a float vector V, or bool for float) is set. The mask
// becomes plain integers through one selection before the lanes are joined.
template <class V, class M>
DSP_INLINE bool AllSet(const M& mask) {
  if constexpr (std::is_same_v<M, bool>)
    return mask;
  else
    return AndOfLanes(Select(mask, IntOf<V>{} + 1, IntOf<V>{})) != 0;
}

// The processor's maximum: x where x > y, else y (y also where either is NaN, and for two zeros).
DSP_INLINE Float4 HardwareMax(const Float4& x, const Float4& y) { return __builtin_ia32_maxps(x, y); }
__attribute__((target("avx"))) inline Float8 HardwareMax(const Float8& x, const Float8& y) {
  return __builtin_ia32_maxps256(x, y);
}
__attribute__((target("avx512f"))) inline Float16 HardwareMax(const Float16& x, const Float16& y) {
  return __builtin_ia32_maxps512_mask(x, y, Float16{}, 0xffff, 4);
}

// std::max(a, b) lane by lane: the first argument unless the second is larger, so a NaN in the
// first stays. That is the processor's maximum with the arguments swapped, in one instruction.
template <class V>
DSP_INLINE V Max(const V& a, const V& b) {
  if constexpr (kLanes<V> == 1)
    return a < b ? b : a;
  else
    return HardwareMax(b, a);
}

// v < 0 ? -v : v, lane by lane (so -0 and NaN stay as they are).
template <class V>
DSP_INLINE V Magnitude(const V& v) {
  return Select(v < 0, -v, v);
}

// Lane i is base[index[i]], the indices read from memory, for indices that do not decrease and lie
// within 2 * lanes of the first (fewer lanes apart than that, on the paths of 8 and 16): then two
// whole vectors from base[index[0]] on, permuted, take the place of a gather, which the processor
// runs several times slower. base[index[0] .. index[0] + 2 * lanes - 1] must be readable; indices
// spread wider are gathered.
template <class V>
DSP_INLINE V GatherNear(const float* base, const std::int32_t* index) {
  constexpr int L = kLanes<V>;
  if constexpr (L == 8 || L == 16) {
    const std::int32_t first = index[0];
    if (index[L - 1] - first >= 2 * L) return GatherAt<V>(base, index);
    const IntOf<V> offset = Load<IntOf<V>>(index) - first;
    const V low = Load<V>(base + first), high = Load<V>(base + first + L);
    if constexpr (L == 8)
      return Select(offset >= 8, HardwarePermute(high, offset), HardwarePermute(low, offset));
    else
      return HardwarePermute(low, high, offset);
  } else {
    return GatherAt<V>(base, index);
  }
}

// ---- Shuffles and conversions ------------------------------------------------------------------

// The lanes of v in reverse order.
DSP_INLINE float Reverse(float v) { return v; }
DSP_INLINE Float4 Reverse(const Float4& v) { return __builtin_shufflevector(v, v, 3, 2, 1, 0); }
DSP_INLINE Float8 Reverse(const Float8& v) { return __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0); }
DSP_INLINE Float16 Reverse(const Float16& v) {
  return __builtin_shufflevector(v, v, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}

// The lanes of a and b interleaved: a0 b0 a1 b1 ... from the first half of each (low), from the
// second half (high).
DSP_INLINE Float4 InterleaveLow(const Float4& a, const Float4& b) { return __builtin_shufflevector(a, b, 0, 4, 1, 5); }
DSP_INLINE Float4 InterleaveHigh(const Float4& a, const Float4& b) { return __builtin_shufflevector(a, b, 2, 6, 3, 7); }
DSP_INLINE Float8 InterleaveLow(const Float8& a, const Float8& b) {
  return __builtin_shufflevector(a, b, 0, 8, 1, 9, 2, 10, 3, 11);
}
DSP_INLINE Float8 InterleaveHigh(const Float8& a, const Float8& b) {
  return __builtin_shufflevector(a, b, 4, 12, 5, 13, 6, 14, 7, 15);
}
DSP_INLINE Float16 InterleaveLow(const Float16& a, const Float16& b) {
  return __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
DSP_INLINE Float16 InterleaveHigh(const Float16& a, const Float16& b) {
  return __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}

// Integer lanes to float (exact below 2^24), as static_cast does.
template <class V>
DSP_INLINE V ToFloat(const IntOf<V>& v) {
  if constexpr (kLanes<V> == 1)
    return static_cast<float>(v);
  else
    return __builtin_convertvector(v, V);
}

// Half a vector of floats widened to double (exactly), in the processor's one conversion: GCC 12
// takes the generic conversion of four floats through memory.
__attribute__((target("avx"))) inline Double4 HardwareToDouble(const Float4& v) { return __builtin_ia32_cvtps2pd256(v); }
__attribute__((target("avx512f"))) inline Double8 HardwareToDouble(const Float8& v) {
  return __builtin_ia32_cvtps2pd512_mask(v, Double8{}, 0xff, 4);
}

// The low and the high half of the lanes, widened to double (exactly).
DSP_INLINE Double2 LowToDouble(const Float4& v) {
  return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1), Double2);
}
DSP_INLINE Double2 HighToDouble(const Float4& v) {
  return __builtin_convertvector(__builtin_shufflevector(v, v, 2, 3), Double2);
}
DSP_INLINE Double4 LowToDouble(const Float8& v) { return HardwareToDouble(__builtin_shufflevector(v, v, 0, 1, 2, 3)); }
DSP_INLINE Double4 HighToDouble(const Float8& v) { return HardwareToDouble(__builtin_shufflevector(v, v, 4, 5, 6, 7)); }
DSP_INLINE Double8 LowToDouble(const Float16& v) {
  return HardwareToDouble(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7));
}
DSP_INLINE Double8 HighToDouble(const Float16& v) {
  return HardwareToDouble(__builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15));
}

// The inverse: two halves rounded to float (to nearest, as a scalar conversion) and joined.
DSP_INLINE Float4 JoinToFloat(const Double2& low, const Double2& high) {
  typedef float Float2 __attribute__((vector_size(8)));
  return __builtin_shufflevector(__builtin_convertvector(low, Float2), __builtin_convertvector(high, Float2), 0, 1, 2,
                                 3);
}
DSP_INLINE Float8 JoinToFloat(const Double4& low, const Double4& high) {
  return __builtin_shufflevector(__builtin_convertvector(low, Float4), __builtin_convertvector(high, Float4), 0, 1, 2,
                                 3, 4, 5, 6, 7);
}
DSP_INLINE Float16 JoinToFloat(const Double8& low, const Double8& high) {
  return __builtin_shufflevector(__builtin_convertvector(low, Float8), __builtin_convertvector(high, Float8), 0, 1, 2,
                                 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

}  // namespace dsp_simd

#pragma GCC diagnostic pop
