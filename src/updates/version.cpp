/*
 * Reads a three-part dotted version into three integers in one left-to-right pass. A '.' is
 * required before each later part, and the whole text must be used up.
 */
#include "src/updates/version.h"

#include <cstddef>

namespace halvorsk::updates {
namespace {

// Four digits keep every part far inside 32 bits.
constexpr std::size_t kMaxPartDigits = 4;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<Version> ParseVersion(const std::string& text) {
  Version version{};
  std::size_t at = 0;
  for (std::size_t part = 0; part < version.size(); ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    const std::size_t start = at;
    std::int32_t value = 0;
    // The digit limit stops a long part early: in "12345.0.0" the fifth digit is left over and
    // then fails the '.' test.
    while (at < text.size() && at - start < kMaxPartDigits && IsAsciiDigit(text[at])) {
      value = value * 10 + (text[at] - '0');
      ++at;
    }
    if (at == start) return std::nullopt;
    version[part] = value;
  }
  if (at != text.size()) return std::nullopt;
  return version;
}

}  // namespace halvorsk::updates
