/*
 * Tests the update cache's text form. CacheText writes a fixed layout holding the check time and
 * the feed as a JSON string, ending in a line feed. ParseCacheText keeps a field only when it has
 * the right type and range, and otherwise gives 0 or an empty feed.
 */
#include "src/updates/update_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace halvorsk::updates {
namespace {

TEST(UpdateCacheTest, TextIsFixedPiecesWithTheTwoValuesAndALineFeed) {
  struct Case {
    std::int64_t checkedAt;
    const char* feed;
    const char* text;
  };
  // The second case shows quotes and backslashes in the feed escaped, the third a line feed
  // written as \n, and the last the full width of the smallest int64.
  const Case kCases[] = {
      {0, "", "{\"version\":1,\"checked_at\":0,\"feed\":\"\"}\n"},
      {1700000000, R"({"a":"b\"c"})", R"({"version":1,"checked_at":1700000000,"feed":"{\"a\":\"b\\\"c\"}"})" "\n"},
      {-42, "[1,\n2]", R"({"version":1,"checked_at":-42,"feed":"[1,\n2]"})" "\n"},
      {std::numeric_limits<std::int64_t>::min(), "1", R"({"version":1,"checked_at":-9223372036854775808,"feed":"1"})" "\n"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CacheText(UpdateCache{c.checkedAt, c.feed}), c.text);
  }
}

TEST(UpdateCacheTest, CheckedAtCountsOnlyAsAWholeNumberInsideTheSignedRange) {
  struct Case {
    const char* member;  // what stands between '{' and ',"feed":""}'
    std::int64_t expected;
  };
  // A number counts when it is a whole value strictly between -2^63 and 2^63, however it is
  // spelled (1.7e9, 2.0). With a repeated key the first one decides, even when it has the wrong
  // type.
  const Case kCases[] = {
      {R"("checked_at":1700000000)", 1700000000},
      {R"("checked_at":-5)", -5},
      {R"("checked_at":1.7e9)", 1700000000},
      {R"("checked_at":2.0)", 2},
      {R"("checked_at":9223372036854774784)", 9223372036854774784},  // the largest double below 2^63
      {R"("checked_at":-9223372036854774784)", -9223372036854774784},
      {R"("checked_at":1.5)", 0},
      {R"("checked_at":"1700000000")", 0},
      {R"("x":1)", 0},
      {R"("checked_at":null)", 0},
      {R"("checked_at":9223372036854775808)", 0},    // 2^63
      {R"("checked_at":-9223372036854775808)", 0},   // -2^63
      {R"("checked_at":1e300)", 0},
      {R"("checked_at":-1e300)", 0},
      {R"("checked_at":5,"checked_at":7)", 5},
      {R"("checked_at":"x","checked_at":7)", 0},
  };
  for (const Case& c : kCases) {
    const std::string text = std::string("{") + c.member + R"(,"feed":""})";
    EXPECT_EQ(ParseCacheText(text).checkedAt, c.expected) << text;
  }
}

TEST(UpdateCacheTest, FeedCountsOnlyAsAStringThatIsItselfJson) {
  struct Case {
    const char* text;
    std::string feed;
  };
  // The feed must be a JSON string whose content parses as JSON on its own; a nested object, plain
  // words or a cut-off object all give an empty feed.
  const Case kCases[] = {
      {R"({"checked_at":1,"feed":"{\"a\":1}"})", R"({"a":1})"},
      {R"({"checked_at":1,"feed":"[1,2]"})", "[1,2]"},
      {R"({"checked_at":1,"feed":"\"text\""})", "\"text\""},
      {R"({"checked_at":1,"feed":"{\"a\":"})", ""},
      {R"({"checked_at":1,"feed":"plain words"})", ""},
      {R"({"checked_at":1,"feed":""})", ""},
      {R"({"checked_at":1,"feed":{"a":1}})", ""},
      {R"({"checked_at":1})", ""},
      {R"({"feed":"[1]","feed":"[2]"})", "[1]"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ParseCacheText(c.text).feed, c.feed) << c.text;
  }
}

TEST(UpdateCacheTest, TextThatIsNoJsonObjectReadsAsNoCache) {
  // An empty text, an array, an unclosed object, null, and leading bytes that are not JSON each
  // give the zero cache.
  for (const char* text : {"", "[1700000000,\"[1]\"]", "{\"checked_at\":5,\"feed\":\"[1]\"", "null", "\xff\xfe{}"}) {
    const UpdateCache cache = ParseCacheText(text);
    EXPECT_EQ(cache.checkedAt, 0) << text;
    EXPECT_EQ(cache.feed, "") << text;
  }
}

TEST(UpdateCacheTest, WrittenTextReadsBack) {
  struct Case {
    std::int64_t checkedAt;
    const char* feed;
  };
  const Case kCases[] = {{1700000000, R"({"ulvaren":{"version":"1.0.0","page":"/p\u00e9"}})"},
                         {-1, "\"\\\"\\u0000\\n\""},
                         {0, ""}};
  for (const Case& c : kCases) {
    const UpdateCache cache{c.checkedAt, c.feed};
    const UpdateCache read = ParseCacheText(CacheText(cache));
    EXPECT_EQ(read.checkedAt, cache.checkedAt);
    EXPECT_EQ(read.feed, cache.feed);
  }
}

}  // namespace
}  // namespace halvorsk::updates
