#pragma once
// Text across the binary interface: UTF-8 inside, UTF-16 or fixed 8-bit fields outside, and the
// text form of identifiers.

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/vst3/unknown.h"

namespace vst3 {

// Malformed input becomes U+FFFD; never throws on bad input.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Length of a 0-terminated UTF-16 string, reading at most maxUnits units.
std::size_t Utf16Length(const char16_t* text, std::size_t maxUnits);

// Copies into a fixed field of `capacity` units, always 0-terminated; truncation never splits a
// UTF-8 sequence or a UTF-16 surrogate pair.
void CopyToField(char* field, std::size_t capacity, std::string_view utf8);
void CopyToField(char16_t* field, std::size_t capacity, std::string_view utf8);

// 32 upper-case hex digits of the 16 bytes in order (the same text on every system).
std::string UidToString(const Steinberg::Uid& uid);
std::string UidToString(const char* raw);

}  // namespace vst3
