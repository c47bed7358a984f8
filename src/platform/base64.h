#pragma once
// Base64 with the standard alphabet of RFC 4648 (section 4) and "=" padding: no line breaks, no
// URL-safe letters, no white space. The preset store keeps the binary state chunk in it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace halvorsk::platform {

// Always a multiple of four characters; empty for empty input.
std::string EncodeBase64(std::span<const std::uint8_t> bytes);

// True when the whole text is base64: a length that is a multiple of four, letters of the alphabet
// only, padding only at the end of the last quad. `out` is cleared first; after a false result it
// may hold the bytes of the quads before the fault and is to be ignored. Bits that the padding
// leaves over are not checked.
bool DecodeBase64(const std::string& text, std::vector<std::uint8_t>& out);

}  // namespace halvorsk::platform
