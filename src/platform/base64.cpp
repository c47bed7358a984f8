/*
 * Converts bytes to and from standard base64 text. Encoding packs up to three bytes into a 24-bit
 * group and writes it as four 6-bit letters. Decoding looks each letter up in kLetterValues, a
 * table built at compile time by inverting kAlphabet, and rebuilds the group.
 */
#include "src/platform/base64.h"

#include <array>

namespace halvorsk::platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr int kNotALetter = -1;

// The alphabet inverted: the 6-bit value of each byte, or kNotALetter ("=" included).
constexpr std::array<int, 256> MakeLetterValues() {
  std::array<int, 256> values{};
  values.fill(kNotALetter);
  // The cast keeps the index in 0..255 whatever the signedness of char. Every byte outside the
  // alphabet keeps kNotALetter.
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
  return values;
}

constexpr std::array<int, 256> kLetterValues = MakeLetterValues();

}  // namespace

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
  const std::size_t n = bytes.size();
  std::string text;
  text.reserve(4 * ((n + 2) / 3));
  for (std::size_t i = 0; i < n; i += 3) {
    const bool hasSecond = i + 1 < n;
    const bool hasThird = i + 2 < n;
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                (hasSecond ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (hasThird ? std::uint32_t{bytes[i + 2]} : 0);
    text += kAlphabet[(group >> 18) & 0x3F];
    text += kAlphabet[(group >> 12) & 0x3F];
    // Missing bytes count as zero in the group, so one trailing byte gives two letters and "==",
    // and two give three letters and "=". For example, "M" is group 0x4D0000, which encodes as
    // "TQ==".
    text += hasSecond ? kAlphabet[(group >> 6) & 0x3F] : kPad;
    text += hasThird ? kAlphabet[group & 0x3F] : kPad;
  }
  return text;
}

bool DecodeBase64(const std::string& text, std::vector<std::uint8_t>& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool lastQuad = i + 4 == text.size();
    int padding = 0;
    // Padding is looked for only in the last quad, so a "=" anywhere else fails the letter lookup.
    // Padded positions add zero bits, and the bytes they would fill are not pushed.
    if (lastQuad && text[i + 3] == kPad) padding = text[i + 2] == kPad ? 2 : 1;

    std::uint32_t group = 0;
    for (int k = 0; k < 4; ++k) {
      int value = 0;
      if (k < 4 - padding) {
        value = kLetterValues[static_cast<unsigned char>(text[i + k])];
        if (value == kNotALetter) return false;
      }
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
    if (padding == 0) out.push_back(static_cast<std::uint8_t>(group));
  }
  return true;
}

}  // namespace halvorsk::platform
