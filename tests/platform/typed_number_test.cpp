/*
 * Tests ParseTypedNumber on text as users type it into a field. The first number found is read,
 * with '.' or ',' as the decimal mark and '-', '+' or the `minus` bytes as a sign. Trailing units
 * are ignored, a k multiplies by 1000 only when allowed, and the result is clamped to the range.
 * Text without a digit gives no value.
 */
#include "src/platform/typed_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace halvorsk::platform {
namespace {

TEST(ParseTypedNumber, ReadsWhatUsersType) {
  struct Case {
    std::string text;
    bool allowKilo;
    std::optional<double> expected;
  };
  constexpr double kMinimum = -100000;
  constexpr double kMaximum = 100000;
  const std::string minus = "\xE2\x88\x92";
  // Traced rows: "1.2.3" stops at the second point and gives 1.2. "1kk" takes one k, giving 1000.
  // "1 x k" gives 1, because the k does not follow the number. "200k" is 200000 and clamps to
  // 100000. Four hundred nines also clamp instead of failing.
  const Case kCases[] = {
      // no digit, no number
      {"", false, std::nullopt}, {" \t\n\v\f\r", false, std::nullopt}, {"-", false, std::nullopt},
      {"+", false, std::nullopt}, {minus, false, std::nullopt}, {".", false, std::nullopt},
      {",", false, std::nullopt}, {"k", true, std::nullopt}, {".x", false, std::nullopt},
      {"--5", false, std::nullopt}, {"+-5", false, std::nullopt}, {minus + "-5", false, std::nullopt},
      {"dB", false, std::nullopt}, {"\xE2\x88" "5", false, std::nullopt},
      // digits and separators
      {"12", false, 12}, {"007", false, 7}, {".5", false, 0.5}, {",5", false, 0.5}, {"5.", false, 5},
      {"5,", false, 5}, {"5.x", false, 5}, {"-2,5", false, -2.5}, {"1.2.3", false, 1.2},
      // signs and white space
      {"+5", false, 5}, {"-5", false, -5}, {minus + "5", false, -5}, {"- 5", false, -5},
      {minus + " 5", false, -5}, {"  \t-3.25  ", false, -3.25}, {"-0", false, 0},
      // suffixes
      {"12 dB", false, 12}, {"-6dB", false, -6}, {"250 ms", false, 250}, {"50%", false, 50},
      {"2.5k", true, 2500}, {"2.5K", true, 2500}, {"2.5 k", true, 2500}, {"2.5kHz", true, 2500},
      {"2.5k", false, 2.5}, {"-1k", true, -1000}, {"1 x k", true, 1}, {"1kk", true, 1000},
      // clamping
      {"200k", true, kMaximum}, {"-1000000", false, kMinimum}, {"100000", false, kMaximum},
      {std::string(400, '9'), false, kMaximum}, {"-" + std::string(400, '9'), false, kMinimum},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(ParseTypedNumber(c.text, kMinimum, kMaximum, c.allowKilo), c.expected)
        << "text: " << c.text << (c.allowKilo ? " (k allowed)" : "");
}

TEST(ParseTypedNumber, ClampsToTheGivenRange) {
  struct Case {
    const char* text;
    double minimum;
    double maximum;
    double expected;
  };
  // With k allowed, "25k" is 25000 and clamps to 20000; "0" rises to the minimum 0.1.
  const Case kCases[] = {
      {"-40", -30, 0, -30}, {"3", -30, 0, 0}, {"-12.5", -30, 0, -12.5}, {"25k", 20, 20000, 20000},
      {"10", 20, 20000, 20}, {"0", 0.1, 10, 0.1},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(ParseTypedNumber(c.text, c.minimum, c.maximum, true), c.expected) << c.text;
}

}  // namespace
}  // namespace halvorsk::platform
