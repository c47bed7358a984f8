#pragma once
// UTF-8 helpers for text drawing and editing: Cairo refuses (and stays broken after) invalid
// UTF-8, so every string is made valid before it reaches it.

#include <cstddef>
#include <string>
#include <string_view>

namespace iplug::igraphics {

// The text with every byte that does not start a valid sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// Number of characters (code points) of valid UTF-8.
std::size_t Utf8Length(std::string_view text);

// Byte offset of the character boundary before / after pos.
std::size_t Utf8Prev(std::string_view text, std::size_t pos);
std::size_t Utf8Next(std::string_view text, std::size_t pos);

}  // namespace iplug::igraphics
