/*
 * Parses a typed number by hand, byte by byte, so that neither the process locale nor a trailing
 * unit affects it, then clamps the result.
 */
#include "src/platform/typed_number.h"

namespace halvorsk::platform {
namespace {

// U+2212 MINUS SIGN in UTF-8.
constexpr std::string_view kMinusSign = "\xE2\x88\x92";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ParseTypedNumber(std::string_view text, double minimum, double maximum,
                                       bool allowKilo) {
  std::size_t p = 0;
  const auto skipSpace = [&] {
    while (p < text.size() && IsSpace(text[p])) ++p;
  };

  skipSpace();
  bool negative = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) {
    negative = text[p] == '-';
    ++p;
  } else if (text.substr(p, kMinusSign.size()) == kMinusSign) {
    negative = true;
    p += kMinusSign.size();
  }
  skipSpace();

  double value = 0.0;
  bool sawDigit = false;
  for (; p < text.size() && IsDigit(text[p]); ++p) {
    value = value * 10.0 + (text[p] - '0');
    sawDigit = true;
  }
  // A separator that ends the text is skipped and changes nothing.
  if (p < text.size() && (text[p] == '.' || text[p] == ',')) {
    ++p;
    double weight = 0.1;
    for (; p < text.size() && IsDigit(text[p]); ++p) {
      value += (text[p] - '0') * weight;
      weight *= 0.1;
      sawDigit = true;
    }
  }
  if (!sawDigit) return std::nullopt;

  skipSpace();
  // The factor is applied before the sign and the clamp: "2.5k Hz" gives 2500, which is then
  // limited to maximum.
  if (allowKilo && p < text.size() && (text[p] == 'k' || text[p] == 'K')) value *= 1000.0;
  if (negative) value = -value;
  if (value > maximum) return maximum;
  if (value < minimum) return minimum;
  return value;
}

}  // namespace halvorsk::platform
