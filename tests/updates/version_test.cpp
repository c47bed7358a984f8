/*
 * Checks ParseVersion against a table of strings. Exactly three dot-separated fields of one to
 * four ASCII digits, leading zeros included, parse to a Version; every other form yields nullopt,
 * and each failure prints the offending text in quotes.
 */
#include "src/updates/version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace halvorsk::updates {
namespace {

TEST(ParseVersionTest, ThreePartsOfOneToFourDigitsAndNothingElse) {
  struct Case {
    std::string text;
    std::optional<Version> expected;
  };
  // The seven-byte case keeps its embedded NUL, so a parser that stopped at the NUL would see
  // "1.2.3" and accept what must be refused.
  const Case kCases[] = {
      {"0.4.11", Version{0, 4, 11}},
      {"01.002.0003", Version{1, 2, 3}},
      {"9999.0.9999", Version{9999, 0, 9999}},
      {"0000.0000.0000", Version{0, 0, 0}},
      {"", std::nullopt},
      {"1.2", std::nullopt},
      {"1.2.3.4", std::nullopt},
      {"0.4.11.1", std::nullopt},
      {"01.2", std::nullopt},
      {"v1.2.3", std::nullopt},
      {"1..3", std::nullopt},
      {".1.2.3", std::nullopt},
      {"1.2.3.", std::nullopt},
      {"1.2.3 ", std::nullopt},
      {" 1.2.3", std::nullopt},
      {"+1.2.3", std::nullopt},
      {"1.-2.3", std::nullopt},
      {"10000.0.0", std::nullopt},
      {"1.2.00003", std::nullopt},
      {"1.2.3a", std::nullopt},
      {"1,2,3", std::nullopt},
      {std::string("1.2.3\0" "4", 7), std::nullopt},
      {"\xd9\xa1.2.3", std::nullopt},  // an Arabic-Indic digit is no ASCII digit
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ParseVersion(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace halvorsk::updates
