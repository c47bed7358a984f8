/*
 * Tests ParseJson and JsonQuote from outside. ParseJson must accept exactly the JSON grammar, turn
 * numbers into doubles and escapes into raw bytes, keep object members in document order with
 * duplicates, and read numbers the same under a decimal-comma locale. JsonQuote must write fixed
 * escapes, and each of its outputs must parse back to the bytes it was given. The table tests
 * report the failing text, so a new rule is one more row.
 */
#include "src/platform/json.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "tests/support/test_environment.h"

namespace halvorsk::platform {
namespace {

using namespace std::string_literals;

// `levels` arrays around `inner`: Nest(2, "1") is "[[1]]".
std::string NestArrays(int levels, const std::string& inner) {
  return std::string(levels, '[') + inner + std::string(levels, ']');
}

// `levels` objects around `inner`, each with the one key "k".
std::string NestObjects(int levels, const std::string& inner) {
  std::string text = inner;
  // Each pass wraps the text in one more object, so NestObjects(2, "1") is {"k":{"k":1}}.
  for (int i = 0; i < levels; ++i) text = "{\"k\":" + text + "}";
  return text;
}

TEST(ParseJson, AcceptsExactlyTheGrammar) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // The rejections cover what looser readers allow: a form feed or vertical tab as white space, a
  // leading byte order mark, text or a NUL after the value, leading zeros, bare signs and points,
  // and NaN or Infinity. Note that 1e400 is accepted, because overflow is still a number and not a
  // syntax error.
  const Case kCases[] = {
      // literals and white space
      {"null", true}, {"true", true}, {"false", true}, {" \t\r\n42 \t\r\n", true},
      {"", false}, {" \t\r\n", false}, {"nul", false}, {"tru", false}, {"truex", false},
      {"True", false}, {"\f1", false}, {"\v1", false}, {"\xC2\xA0" "1", false},
      {"1 2", false}, {"{} {}", false}, {"[]]", false}, {"1\0"s, false},
      {"\xEF\xBB\xBF{}", false},
      // numbers
      {"0", true}, {"-0", true}, {"0.5e-3", true}, {"1E+2", true}, {"1e400", true}, {"-12.25E-02", true},
      {"01", false}, {"00", false}, {"-01", false}, {"-", false}, {".5", false}, {"1.", false},
      {"+1", false}, {"0x10", false}, {"1e", false}, {"1e+", false}, {"1.e5", false}, {"--1", false},
      {"NaN", false}, {"Infinity", false}, {"-Infinity", false},
      // containers
      {"[]", true}, {"[ \n ]", true}, {"{}", true}, {"{ \t }", true}, {"[1, \"a\", null, [], {}]", true},
      {"{ \"a\" : 1 , \"b\" : [true] }", true},
      {"[1,]", false}, {"[,1]", false}, {"[1 2]", false}, {"[", false}, {"[1", false},
      {"{\"a\":1,}", false}, {"{\"a\" 1}", false}, {"{\"a\":}", false}, {"{1:2}", false},
      {"{a:1}", false}, {"{\"a\"", false}, {"{", false}, {"{\"a\":1 \"b\":2}", false},
      // strings
      {"\"\"", true}, {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", true}, {"\"\\u00e9\\u00E9\"", true},
      {"\"\\ud83d\\ude00\"", true}, {"\"\x7f\xff\xfe\"", true}, {"\"\\u0000\"", true},
      {"\"abc", false}, {"\"a\tb\"", false}, {"\"\x1f\"", false}, {"\"\0\""s, false}, {"\"\\", false},
      {"\"\\x41\"", false}, {"\"\\U0041\"", false}, {"\"\\u12\"", false}, {"\"\\u12g4\"", false},
      {"\"\\ud83d\"", false}, {"\"\\ud83dx\"", false}, {"\"\\ud83d\\u0041\"", false},
      {"\"\\ud83d\\ud83d\"", false}, {"\"\\ude00\"", false}, {"'a'", false},
      // nesting: the top level is depth 0, a value may stand at most 8 containers deep
      {NestArrays(9, ""), true}, {NestArrays(10, ""), false},
      {NestArrays(8, "1"), true}, {NestArrays(9, "1"), false},
      {NestObjects(8, "\"x\""), true}, {NestObjects(9, "\"x\""), false},
      {NestObjects(4, NestArrays(4, "null")), true}, {NestObjects(4, NestArrays(5, "null")), false},
      {NestArrays(100000, ""), false},
  };
  // substr(0, 40) keeps the message short for the 100000-level row and still shows which row
  // failed.
  for (const Case& c : kCases)
    EXPECT_EQ(ParseJson(c.text).has_value(), c.accepted) << "text: " << c.text.substr(0, 40);
}

TEST(ParseJson, ResolvesNumbersAndStrings) {
  struct Case {
    std::string text;
    JsonKind kind;
    double number;
    std::string string;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case kCases[] = {
      {"null", JsonKind::Null, 0, ""},
      {"-0", JsonKind::Number, -0.0, ""},
      {" 0.5e-3 ", JsonKind::Number, 0.0005, ""},
      {"1E+2", JsonKind::Number, 100, ""},
      {"-12.25E-02", JsonKind::Number, -0.1225, ""},
      {"1e400", JsonKind::Number, inf, ""},
      {"-1e400", JsonKind::Number, -inf, ""},
      {"9007199254740993", JsonKind::Number, 9007199254740992.0, ""},
      {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", JsonKind::String, 0, "\"\\/\b\f\n\r\t"},
      {"\"\\u0041\\u00e9\"", JsonKind::String, 0, "A\xC3\xA9"},
      {"\"\\u07FF\\u0800\\u20ac\\uFFFF\"", JsonKind::String, 0,
       "\xDF\xBF" "\xE0\xA0\x80" "\xE2\x82\xAC" "\xEF\xBF\xBF"},
      {"\"\\ud83d\\ude00\"", JsonKind::String, 0, "\xF0\x9F\x98\x80"},
      {"\"\\uD800\\uDC00\\uDBFF\\uDFFF\"", JsonKind::String, 0, "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {"\"a\\u0000b\"", JsonKind::String, 0, "a\0b"s},
      {"\"\x7f\xc3\xa9\xff\"", JsonKind::String, 0, "\x7f\xc3\xa9\xff"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::optional<JsonValue> value = ParseJson(c.text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->kind, c.kind);
    // -0 equals 0 under ==, so the sign bit is compared on its own to prove that "-0" keeps its
    // minus.
    if (c.kind == JsonKind::Number) {
      EXPECT_EQ(value->number, c.number);
      EXPECT_EQ(std::signbit(value->number), std::signbit(c.number));
    }
    EXPECT_EQ(value->string, c.string);
  }
}

// A host may switch the process to a locale whose decimal mark is a comma; JSON numbers still use
// the point. The locale is made with localedef into a folder of the test's own (LOCPATH).
TEST(ParseJson, NumbersReadTheSameUnderADecimalCommaLocale) {
  const std::filesystem::path folder = ulvaren::testing::DataFolder() / "locales";
  std::filesystem::create_directories(folder);
  const std::string made = (folder / "de_DE.UTF-8").string();
  // The locale is compiled into the test's own data folder, so no system locale needs to exist.
  const std::string command = "localedef -i de_DE -f UTF-8 '" + made + "' > /dev/null 2>&1";
  std::system(command.c_str());  // it may warn, yet the locale is written: setlocale tells
  setenv("LOCPATH", folder.c_str(), 1);
  // LOCPATH is dropped before skipping, so later tests in the process see the usual search path.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    unsetenv("LOCPATH");
    GTEST_SKIP() << "no locale with a decimal comma could be made (localedef and the de_DE source of the "
                    "locales package are needed)";
  }
  // This is recorded while the locale is in force; a locale without a comma would prove nothing,
  // so it is checked below.
  const bool comma = std::string(std::localeconv()->decimal_point) == ",";
  struct Case {
    const char* text;
    double number;
  };
  const Case kCases[] = {{"0.5", 0.5}, {"-12.25E-02", -0.1225}, {"1e3", 1000.0}, {"3", 3.0}};
  // Failures are gathered into a string and checked only after the C locale and LOCPATH are
  // restored, so no assertion runs under the made locale and no later test inherits it.
  std::string failures;
  for (const Case& c : kCases) {
    const auto parsed = ParseJson(c.text);
    if (!parsed || parsed->kind != JsonKind::Number || parsed->number != c.number) failures += c.text + " "s;
  }
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  EXPECT_TRUE(comma) << "the made locale should use a decimal comma";
  EXPECT_EQ(failures, "");
}

TEST(ParseJson, KeepsDocumentOrderAndDuplicateKeys) {
  const std::optional<JsonValue> value =
      ParseJson(R"({"b":[true,false,null],"a":"first","a\u0062":2,"a":"second"})");
  ASSERT_TRUE(value.has_value());
  ASSERT_EQ(value->kind, JsonKind::Object);
  ASSERT_EQ(value->object.size(), 4u);
  EXPECT_EQ(value->object[0].key, "b");
  EXPECT_EQ(value->object[2].key, "ab");
  EXPECT_EQ(value->object[3].value.string, "second");

  const JsonValue& list = value->object[0].value;
  ASSERT_EQ(list.kind, JsonKind::Array);
  ASSERT_EQ(list.array.size(), 3u);
  EXPECT_EQ(list.array[0].kind, JsonKind::Bool);
  EXPECT_TRUE(list.array[0].boolean);
  EXPECT_EQ(list.array[1].kind, JsonKind::Bool);
  EXPECT_FALSE(list.array[1].boolean);
  EXPECT_EQ(list.array[2].kind, JsonKind::Null);

  // FindMember returns the first member with the key, so "a" gives "first". Keys must match
  // exactly; case and a trailing space both matter, and arrays and other non-objects give null.
  const JsonValue* first = value->FindMember("a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->string, "first");
  ASSERT_NE(value->FindMember("ab"), nullptr);
  EXPECT_EQ(value->FindMember("ab")->number, 2);
  EXPECT_EQ(value->FindMember("A"), nullptr);
  EXPECT_EQ(value->FindMember("a "), nullptr);
  EXPECT_EQ(value->FindMember(""), nullptr);
  EXPECT_EQ(list.FindMember("b"), nullptr);
  EXPECT_EQ(list.array[0].FindMember("b"), nullptr);
}

TEST(JsonQuote, WritesTheShortEscapesAndLowerCaseHex) {
  struct Case {
    std::string bytes;
    std::string literal;
  };
  const Case kCases[] = {
      {"", "\"\""},
      {"plain / text", "\"plain / text\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\r\t", "\"\\n\\r\\t\""},
      {"\x01\x1f", "\"\\u0001\\u001f\""},
      {"\b\f", "\"\\u0008\\u000c\""},
      {"\0"s, "\"\\u0000\""},
      {"\x7f\xc3\xa9\xff", "\"\x7f\xc3\xa9\xff\""},
  };
  for (const Case& c : kCases) EXPECT_EQ(JsonQuote(c.bytes), c.literal);
}

TEST(JsonQuote, EveryByteReadsBackThroughTheParser) {
  // Each byte is first quoted and parsed alone, so a failure names the byte. Then all 256 go in
  // one string, which shows that escapes next to raw high bytes do not run together.
  std::string all;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    all += one;
    const std::optional<JsonValue> value = ParseJson(JsonQuote(one));
    ASSERT_TRUE(value.has_value()) << "byte " << b;
    EXPECT_EQ(value->kind, JsonKind::String);
    EXPECT_EQ(value->string, one) << "byte " << b;
  }
  const std::optional<JsonValue> value = ParseJson(JsonQuote(all));
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->string, all);
}

}  // namespace
}  // namespace halvorsk::platform
