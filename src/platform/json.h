#pragma once
// A small, strict JSON reader (RFC 8259 grammar with a nesting limit) and `JsonQuote`, the one writing
// aid. The reader tells success or failure only: no error text, no position, no exception of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halvorsk::platform {

enum class JsonKind : std::int32_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };

struct JsonMember;

// One parsed value; only the field that belongs to `kind` carries meaning, the others stay empty.
struct JsonValue {
  JsonKind kind = JsonKind::Null;
  bool boolean = false;
  double number = 0.0;
  std::string string;              // UTF-8 bytes, escapes resolved
  std::vector<JsonValue> array;    // in document order
  std::vector<JsonMember> object;  // in document order, duplicate keys kept

  // The value of the first member whose key has exactly these bytes; null when this is no object or
  // no member has the key.
  const JsonValue* FindMember(const std::string& key) const;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

// Deepest container level at which a value may stand; the top-level value has depth 0.
inline constexpr int kJsonMaxDepth = 8;

// Present when the whole text is exactly one JSON value with optional white space around it.
std::optional<JsonValue> ParseJson(const std::string& text);

// A JSON string literal, quotes included, that ParseJson reads back as exactly these bytes.
std::string JsonQuote(const std::string& bytes);

}  // namespace halvorsk::platform
