#pragma once
// The scalar types, result codes, 16-byte identifiers and the root interface that every VST 3
// interface builds on (Linux x86_64: plain SysV calling convention, natural alignment, no virtual
// destructors in any interface, so each table holds exactly the declared methods in order).

#include <cstdint>
#include <cstring>

namespace Steinberg {

using int8 = char;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using tresult = int32;
// An 8-bit value, not C++ bool: a host may send values other than 0 and 1.
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using FIDString = const char8*;
using CString = const char8*;
// An identifier as it travels in method arguments: 16 raw bytes.
using TUID = char[16];

// Linux and macOS values; they are not the COM HRESULTs of Windows.
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = kResultOk;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;

// A 16-byte interface or class identifier, stored in the byte order the binary interface uses.
struct Uid {
  char bytes[16];

  const char* data() const { return bytes; }
  bool operator==(const Uid& other) const { return std::memcmp(bytes, other.bytes, 16) == 0; }
};
static_assert(sizeof(Uid) == 16);

// Builds an identifier from its four 32-bit words in the Linux (non-COM) order: every word is
// written most-significant byte first.
constexpr Uid MakeUid(uint32 w1, uint32 w2, uint32 w3, uint32 w4) {
  Uid uid{};
  const uint32 words[4] = {w1, w2, w3, w4};
  for (int w = 0; w < 4; ++w) {
    for (int b = 0; b < 4; ++b) uid.bytes[w * 4 + b] = static_cast<char>((words[w] >> (24 - 8 * b)) & 0xFF);
  }
  return uid;
}

// Compares 16 raw bytes; identifiers are never compared as text.
inline bool SameUid(const char* raw, const Uid& uid) {
  return raw != nullptr && std::memcmp(raw, uid.bytes, 16) == 0;
}

class FUnknown {
 public:
  // [any] On success stores the interface pointer with one added reference and returns
  // kResultOk; otherwise stores null and returns kNoInterface.
  virtual tresult queryInterface(const TUID iid, void** obj) = 0;
  // [any] Return the new reference count.
  virtual uint32 addRef() = 0;
  virtual uint32 release() = 0;

  static constexpr Uid iid = MakeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
};

}  // namespace Steinberg
