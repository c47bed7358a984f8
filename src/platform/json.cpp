/*
 * Parses JSON text by recursive descent into JsonValue trees, and writes JSON string literals.
 * ParseJson builds one JsonReader over the text and calls ParseValue at depth 0. ParseValue picks
 * the string, literal, number, array or object reader from the first byte, and each reader
 * advances the shared position pos. Arrays and objects call back into ParseValue with depth + 1. A
 * false result from any step goes straight up the chain, and ParseJson then returns nullopt and
 * drops the partial tree. JsonQuote does not use the reader, but it escapes exactly the bytes
 * ParseString refuses when raw.
 */
#include "src/platform/json.h"

#include <locale.h>
#include <stdlib.h>

#include <utility>

namespace halvorsk::platform {
namespace {

constexpr char kQuote = '"';
constexpr char kBackslash = '\\';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives the value 0..15 of one hexadecimal digit in either case, and -1 for any other byte, which
// ParseHexUnit treats as a failure.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes one code point as 1 to 4 bytes; for example, U+00E9 gives 0xC3 0xA9. ParseUnicodeEscape
// passes only values below 0x110000 that are not lone surrogates.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint <= 0xFFFF) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// The host may have switched the process locale to one with a decimal comma; numbers in JSON always
// use '.', so they are converted in a "C" locale of their own, made once and kept for the process.
double ConvertNumber(const std::string& digits) {
  // This static is set up once, on the first number, and the language makes that setup
  // thread-safe. If newlocale fails, the conversion uses the process locale instead.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (cLocale == static_cast<locale_t>(nullptr)) return strtod(digits.c_str(), nullptr);
  return strtod_l(digits.c_str(), nullptr, cLocale);
}

// The parser state of one ParseJson call.
struct JsonReader {
  // Borrowed from ParseJson's argument, which lives longer than the reader.
  const std::string* text;
  // Index of the next unread byte; it only moves forward and never passes text->size().
  std::size_t pos;

  bool AtEnd() const { return pos >= text->size(); }
  // Does no bounds check, so every caller tests AtEnd first.
  char Peek() const { return (*text)[pos]; }

  void SkipWhitespace() {
    while (!AtEnd()) {
      const char c = Peek();
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++pos;
    }
  }

  // On a mismatch, pos is left part-way through the literal; this does no harm because a false
  // result ends the whole parse.
  bool ParseLiteral(const char* literal) {
    for (const char* p = literal; *p != '\0'; ++p, ++pos)
      if (AtEnd() || Peek() != *p) return false;
    return true;
  }

  // Four hexadecimal digits at the position, as one 16-bit unit; -1 when they are not there.
  long ParseHexUnit() {
    // Because pos never exceeds the size, this subtraction cannot wrap. Fewer than four bytes left
    // fails before anything is read.
    if (text->size() - pos < 4) return -1;
    long unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigitValue((*text)[pos + i]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    pos += 4;
    return unit;
  }

  // After "\u": one unit, or a high surrogate followed at once by the escape of its low surrogate.
  bool ParseUnicodeEscape(std::string& out) {
    const long unit = ParseHexUnit();
    if (unit < 0) return false;
    // A low surrogate on its own stands for no code point, so it is rejected.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit < 0xD800 || unit > 0xDBFF) {
      AppendUtf8(out, static_cast<std::uint32_t>(unit));
      return true;
    }
    if (!ParseLiteral("\\u")) return false;
    const long low = ParseHexUnit();
    // A failed hex read returns -1, which is also below 0xDC00, so it fails here too.
    if (low < 0xDC00 || low > 0xDFFF) return false;
    AppendUtf8(out, static_cast<std::uint32_t>(0x10000 + (unit - 0xD800) * 0x400 + (low - 0xDC00)));
    return true;
  }

  bool ParseString(std::string& out) {
    if (AtEnd() || Peek() != kQuote) return false;
    ++pos;
    while (true) {
      if (AtEnd()) return false;
      const char c = (*text)[pos++];
      if (c == kQuote) return true;
      // Control bytes have to be escaped in JSON. Bytes from 0x80 upward are copied as they are,
      // with no check.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != kBackslash) {
        out += c;
        continue;
      }
      if (AtEnd()) return false;
      // Only the eight escapes JSON defines are accepted; any other byte after the backslash
      // fails.
      switch ((*text)[pos++]) {
        case kQuote: out += kQuote; break;
        case '/': out += '/'; break;
        case kBackslash: out += kBackslash; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
          if (!ParseUnicodeEscape(out)) return false;
          break;
        default: return false;
      }
    }
  }

  void SkipDigits() {
    while (!AtEnd() && IsDigit(Peek())) ++pos;
  }

  // At least one digit, then any more.
  bool ParseDigits() {
    if (AtEnd() || !IsDigit(Peek())) return false;
    SkipDigits();
    return true;
  }

  bool ParseNumber(double& number) {
    const std::size_t start = pos;
    if (!AtEnd() && Peek() == '-') ++pos;
    if (AtEnd()) return false;
    // JSON allows no leading zeros. In "01" the integer part ends after the 0, and the caller then
    // fails on the leftover 1.
    if (Peek() == '0') {
      ++pos;  // a leading zero ends the integer part
    } else if (!ParseDigits()) {
      return false;
    }
    if (!AtEnd() && Peek() == '.') {
      ++pos;
      if (!ParseDigits()) return false;
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      ++pos;
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos;
      if (!ParseDigits()) return false;
    }
    // Only the bytes checked above reach the conversion; for example, "-0.5e+3" gives -500.
    number = ConvertNumber(text->substr(start, pos - start));
    return true;
  }

  // The frame that arrays and objects share: after the opening byte, either the closing byte at
  // once, or items separated by ',' up to the closing byte (so no trailing comma).
  template <typename ParseItem>
  bool ParseItems(char close, ParseItem parseItem) {
    // Steps over the '[' or '{' that ParseValue already looked at.
    ++pos;
    SkipWhitespace();
    if (!AtEnd() && Peek() == close) {
      ++pos;
      return true;
    }
    while (true) {
      if (!parseItem()) return false;
      SkipWhitespace();
      if (AtEnd()) return false;
      const char c = (*text)[pos++];
      if (c == close) return true;
      // In "[1,]" the comma is accepted, but the next ParseValue meets ']' and fails on it as a
      // number. This is how a trailing comma is refused.
      if (c != ',') return false;
    }
  }

  bool ParseArray(JsonValue& value, int depth) {
    value.kind = JsonKind::Array;
    return ParseItems(']', [&] {
      JsonValue element;
      if (!ParseValue(element, depth + 1)) return false;
      value.array.push_back(std::move(element));
      return true;
    });
  }

  bool ParseObject(JsonValue& value, int depth) {
    value.kind = JsonKind::Object;
    return ParseItems('}', [&] {
      // ParseItems skips white space only before the first item, so the space after a comma is
      // skipped here. Array elements get the same skip from ParseValue.
      SkipWhitespace();
      JsonMember member;
      if (!ParseString(member.key)) return false;
      SkipWhitespace();
      if (AtEnd() || Peek() != ':') return false;
      ++pos;
      if (!ParseValue(member.value, depth + 1)) return false;
      value.object.push_back(std::move(member));
      return true;
    });
  }

  // The depth check comes first, so the recursion never goes deeper than kJsonMaxDepth + 1 calls.
  bool ParseValue(JsonValue& value, int depth) {
    // With kJsonMaxDepth at 8, nine nested arrays parse; the tenth '[' is at depth 9 and fails.
    if (depth > kJsonMaxDepth) return false;
    SkipWhitespace();
    if (AtEnd()) return false;
    switch (Peek()) {
      case kQuote:
        value.kind = JsonKind::String;
        return ParseString(value.string);
      case 't':
        value.kind = JsonKind::Bool;
        value.boolean = true;
        return ParseLiteral("true");
      case 'f':
        value.kind = JsonKind::Bool;
        // No assignment is needed for false, because a fresh value's boolean starts as false.
        return ParseLiteral("false");
      case 'n':
        // The kind stays at its default, Null.
        return ParseLiteral("null");
      case '[':
        return ParseArray(value, depth);
      case '{':
        return ParseObject(value, depth);
      default:
        // Any other byte is tried as a number, and a byte that cannot start one fails inside
        // ParseNumber.
        value.kind = JsonKind::Number;
        return ParseNumber(value.number);
    }
  }
};

}  // namespace

// A linear scan in document order, so when keys repeat, only the first one is ever found.
const JsonValue* JsonValue::FindMember(const std::string& key) const {
  if (kind != JsonKind::Object) return nullptr;
  for (const JsonMember& member : object)
    if (member.key == key) return &member.value;
  return nullptr;
}

std::optional<JsonValue> ParseJson(const std::string& text) {
  JsonReader reader{&text, 0};
  JsonValue value;
  if (!reader.ParseValue(value, 0)) return std::nullopt;
  // Only white space may follow the value, so "1 2" and "{}x" both fail.
  reader.SkipWhitespace();
  if (!reader.AtEnd()) return std::nullopt;
  return value;
}

std::string JsonQuote(const std::string& bytes) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() + 2);
  out += kQuote;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == kQuote) {
      out += "\\\"";
    } else if (c == kBackslash) {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
    } else {
      out += c;
    }
  }
  out += kQuote;
  return out;
}

}  // namespace halvorsk::platform
