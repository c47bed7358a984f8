/*
 * Exercises WDL_String's byte-limited setters and formatters, checking stored text and GetLength
 * together. Each limited call keeps at most the given number of bytes, where 0 means no limit, and
 * Set never keeps a partial UTF-8 sequence.
 */
#include "framework/iplug/wdl_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every case starts from "previous", so a pass shows that Set replaces the text rather than
// appending. "a·b" with a limit of 2 keeps only "a", because the next byte would be the first half
// of the two-byte "·".
TEST(WDL_String, LimitsCountBytesAndNeverSplitASequence) {
  struct Case {
    const char* text;
    int maxLen;
    const char* expected;
  };
  // "·" is two bytes (C2 B7), "€" three (E2 82 AC).
  const Case kCases[] = {
      {"Ulvaren", 0, "Ulvaren"},          {"Ulvaren", 3, "Ulv"},     {"Ulvaren", 50, "Ulvaren"},
      {"a\xC2\xB7" "b", 2, "a"},           {"a\xC2\xB7" "b", 3, "a\xC2\xB7"}, {"\xE2\x82\xAC", 2, ""},
      {"\xE2\x82\xAC" "x", 3, "\xE2\x82\xAC"}, {nullptr, 0, ""},
  };
  for (const auto& c : kCases) {
    WDL_String s("previous");
    s.Set(c.text, c.maxLen);
    SCOPED_TRACE(c.maxLen);
    EXPECT_STREQ(s.Get(), c.expected);
    // The stored length must equal the bytes kept, so truncation cannot leave a stale length
    // behind.
    EXPECT_EQ(s.GetLength(), static_cast<int>(std::string(c.expected).size()));
  }
}

TEST(WDL_String, FormattingHonoursTheLimitAndAppends) {
  WDL_String s;
  // Printing 1e300 with "%.0f" gives 301 digits before " Hz", so the limit of 32 must cut it to
  // exactly 32 bytes.
  s.SetFormatted(32, "%.0f Hz", 1e300);
  EXPECT_EQ(s.GetLength(), 32);
  s.SetFormatted(32, "%+.1f dB", 12.0);
  EXPECT_STREQ(s.Get(), "+12.0 dB");
  // " %d" of 12345 yields " 12345", and the limit of 3 keeps only " 12".
  s.AppendFormatted(3, " %d", 12345);
  EXPECT_STREQ(s.Get(), "+12.0 dB 12");
  s.Append(" samples latency");
  EXPECT_STREQ(s.Get(), "+12.0 dB 12 samples latency");

  const std::string wide(1000, 'w');
  // A limit of 0 lifts the bound, so all 1001 bytes must be kept.
  s.SetFormatted(0, "%s!", wide.c_str());
  EXPECT_EQ(s.GetLength(), 1001);
  EXPECT_TRUE(s == WDL_String((wide + "!").c_str()));
}

}  // namespace
