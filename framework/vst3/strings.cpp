/*
 * Converts text between UTF-8 and UTF-16 by decoding one code point at a time and re-encoding it,
 * with malformed or unpaired input becoming U+FFFD. The field copiers cut at capacity minus one
 * unit so the terminator always fits, then step back so no UTF-8 sequence or surrogate pair is
 * split. Identifiers become hex text byte by byte, high nibble first.
 */
#include "framework/vst3/strings.h"

#include <algorithm>

namespace vst3 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed sequences yield kReplacement.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  // Callers must ensure i < text.size(); the loop in Utf8ToUtf16 does.
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // The lead byte's high bits give the count of continuation bytes, and minimum rejects overlong
  // forms: C0 80 decodes to 0, which is below 0x80, so it yields the replacement.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // A bad continuation byte is not consumed, so the next call decodes it as a lead of its own.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // Example: U+1F600 leaves 0xF600, giving 0xD800 + 0x3D = 0xD83D and then 0xDC00 + 0x200 =
    // 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Each input byte yields at most one UTF-16 unit, so this reserve is an upper bound.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) AppendUtf16(out, DecodeUtf8(utf8, i));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // The ++i consumes the low surrogate of the pair.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A lone high or low surrogate becomes U+FFFD.
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::size_t Utf16Length(const char16_t* text, std::size_t maxUnits) {
  std::size_t n = 0;
  if (text == nullptr) return 0;
  while (n < maxUnits && text[n] != 0) ++n;
  return n;
}

void CopyToField(char* field, std::size_t capacity, std::string_view utf8) {
  if (field == nullptr || capacity == 0) return;
  // Example: "abé" is 61 62 C3 A9 with capacity 4; n is 3, utf8[3] is a continuation byte, so n
  // drops to 2 and "ab" is copied.
  std::size_t n = std::min(utf8.size(), capacity - 1);
  // Step back over continuation bytes so the cut lands on a sequence start.
  if (n < utf8.size()) {
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  }
  utf8.copy(field, n);
  field[n] = '\0';
}

void CopyToField(char16_t* field, std::size_t capacity, std::string_view utf8) {
  if (field == nullptr || capacity == 0) return;
  const std::u16string text = Utf8ToUtf16(utf8);
  std::size_t n = std::min(text.size(), capacity - 1);
  // Drops a high surrogate that would otherwise end the field without its low half.
  if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  text.copy(field, n);
  field[n] = 0;
}

std::string UidToString(const char* raw) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // raw must point to at least 16 readable bytes.
  for (int i = 0; i < 16; ++i) {
    const auto b = static_cast<unsigned char>(raw[i]);
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xF]);
  }
  return out;
}

std::string UidToString(const Steinberg::Uid& uid) { return UidToString(uid.bytes); }

}  // namespace vst3
