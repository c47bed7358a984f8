#pragma once
// A growable byte buffer for state: values are appended and read back little-endian.
//
// Put* appends and returns the new size, or -1 when the chunk cannot grow (it is then left as it
// was). Get* reads at startPos and returns the position after the value, or -1 when the read would
// start before 0 or end past the chunk; a failed read writes a zero value. Passing a returned -1
// on as the next startPos makes every later read fail, so a reader can check once at the end.
// Positions and sizes are ints; all arithmetic on them is done in 64 bits, so no length, however
// large or negative, overflows. Never [audio]: the chunk allocates.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "framework/iplug/wdl_string.h"

namespace iplug {

class IByteChunk {
 public:
  // Storage grows in whole multiples of this many bytes.
  static constexpr int kDefaultGrowthStep = 4096;

  explicit IByteChunk(int growthStep = kDefaultGrowthStep);

  template <class T>
  int Put(const T* pVal) {
    static_assert(std::is_arithmetic_v<T>, "IByteChunk stores plain numbers");
    std::uint8_t bytes[sizeof(T)];
    Encode(*pVal, bytes);
    return PutBytes(bytes, static_cast<int>(sizeof(T)));
  }

  template <class T>
  int Get(T* pVal, int startPos) const {
    static_assert(std::is_arithmetic_v<T>, "IByteChunk stores plain numbers");
    std::uint8_t bytes[sizeof(T)];
    const int pos = GetBytes(bytes, static_cast<int>(sizeof(T)), startPos);
    if (pos < 0) {
      *pVal = T{};
      return -1;
    }
    *pVal = Decode<T>(bytes);
    return pos;
  }

  int PutBytes(const void* pBuf, int size);
  int GetBytes(void* pBuf, int size, int startPos) const;

  // A 32-bit byte count, then the bytes of the text without a terminator.
  int PutStr(const char* str);
  int GetStr(WDL_String& str, int startPos) const;

  // Appends the other chunk's bytes.
  int PutChunk(const IByteChunk* pOther);

  void Clear() { mBytes.clear(); }
  int Size() const { return static_cast<int>(mBytes.size()); }
  // New bytes are zero. Returns the new size, or -1 (unchanged) for a negative or unreachable size.
  int Resize(int newSize);
  std::uint8_t* GetData() { return mBytes.data(); }
  const std::uint8_t* GetData() const { return mBytes.data(); }
  bool IsEqual(const IByteChunk& other) const { return mBytes == other.mBytes; }

 private:
  template <class T>
  static void Encode(T value, std::uint8_t* out) {
    if constexpr (std::is_same_v<T, bool>) {
      out[0] = value ? 1 : 0;
    } else {
      using U = std::make_unsigned_t<
          std::conditional_t<std::is_floating_point_v<T>,
                             std::conditional_t<sizeof(T) == 8, std::int64_t, std::int32_t>, T>>;
      static_assert(sizeof(U) == sizeof(T));
      U bits;
      std::memcpy(&bits, &value, sizeof bits);
      for (std::size_t i = 0; i < sizeof bits; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
  }

  template <class T>
  static T Decode(const std::uint8_t* in) {
    if constexpr (std::is_same_v<T, bool>) {
      return in[0] != 0;  // any non-zero byte reads as true; no invalid bool is ever formed
    } else {
      using U = std::make_unsigned_t<
          std::conditional_t<std::is_floating_point_v<T>,
                             std::conditional_t<sizeof(T) == 8, std::int64_t, std::int32_t>, T>>;
      U bits = 0;
      for (std::size_t i = 0; i < sizeof bits; ++i) bits |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
      T value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
  }

  bool Reserve(std::int64_t newSize);

  int mGrowthStep;
  std::vector<std::uint8_t> mBytes;
};

}  // namespace iplug
