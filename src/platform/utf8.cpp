/*
 * Walks the UTF-8 text one sequence at a time, decoding each one to check it and adding the UTF-16
 * units it would take; empty text gives 0.
 */
#include "src/platform/utf8.h"

#include <cstddef>
#include <cstdint>

namespace halvorsk::platform {

long long Utf16Units(const std::string& text) noexcept {
  long long units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t smallest = 0;  // below this the form is overlong
    if (lead < 0x80) {
      length = 1, codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
    } else {
      // Continuation bytes 0x80..0xBF and lead bytes 0xF8..0xFF cannot start a sequence.
      return -1;
    }
    if (text.size() - i < length) return -1;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return -1;
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // The overlong form C0 80 decodes to 0, which is below 0x80, so it fails. Leads F5..F7 pass
    // the mask but decode past U+10FFFF.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return -1;
    }
    // Code points from U+10000 upward need a surrogate pair, so F0 9F 98 80 adds 2.
    units += codePoint >= 0x10000 ? 2 : 1;
    i += length;
  }
  return units;
}

}  // namespace halvorsk::platform
