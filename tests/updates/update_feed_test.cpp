/*
 * Tests how FindNewerVersion reads a feed and compares versions, and which page paths
 * IsAllowedPagePath lets through. Each test runs a table of cases, mostly built with the shared
 * Feed helper, against the fixed own version "0.4.11". The expectations fix the parsing rules:
 * versions are compared part by part as numbers, the page must pass the path check, duplicate
 * members resolve to the first one, and the feed has a size cap.
 */
#include "src/updates/update_feed.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/updates/update_test_support.h"

namespace halvorsk::updates {
namespace {

using testing::Feed;

constexpr const char* kOwnVersion = "0.4.11";

TEST(UpdateFeedTest, PublishesOnlyAVersionNewerPartByPart) {
  struct Case {
    const char* feedVersion;
    bool newer;
  };
  const Case kCases[] = {
      {"0.4.12", true},   {"1.0.0", true},    {"0.5.0", true},     {"0.10.0", true},  // numbers, not text
      {"0.4.100", true},  {"0.4.11", false},  {"0.4.011", false},  {"0.4.9", false},
      {"0.3.99", false},  {"0.4.11.1", false}, {"01.2", false},    {"", false},
  };
  for (const Case& c : kCases) {
    const std::optional<AvailableUpdate> update = FindNewerVersion(Feed(c.feedVersion), "ulvaren", kOwnVersion);
    ASSERT_EQ(update.has_value(), c.newer) << c.feedVersion;
    if (update) {
      EXPECT_EQ(update->version, c.feedVersion);  // the feed's text, leading zeros and all
      // Feed's default page "/releases/ulvaren" is joined to the fixed site address.
      EXPECT_EQ(update->url, "https://www.halvorsk.example/releases/ulvaren");
    }
  }
}

TEST(UpdateFeedTest, AnOwnVersionThatDoesNotParsePublishesNothing) {
  // The own version must parse as well. "0.4" (two parts) and "0.4.11-beta" (a suffix) must
  // publish nothing, even against 9.9.9.
  for (const char* own : {"", "0.4", "0.4.11-beta", "dev"}) {
    EXPECT_FALSE(FindNewerVersion(Feed("9.9.9"), "ulvaren", own)) << own;
  }
}

TEST(UpdateFeedTest, PagePathRules) {
  // This string is 100 characters: a slash and 99 'a's. The next case adds one more character, to
  // 101, and must be refused, so 100 is the longest allowed path.
  const std::string hundred = "/" + std::string(99, 'a');
  struct Case {
    std::string page;
    bool allowed;
  };
  // Allowed paths have exactly one leading slash, followed only by letters, digits, '#', '-', '_'
  // and '/'. The NUL case is built with an explicit length of 4 so the string keeps the embedded
  // zero byte.
  const Case kCases[] = {
      {"/", true},
      {hundred, true},
      {hundred + "a", false},
      {"/AZaz09#-_/x", true},
      {"", false},
      {"//x", false},
      {"x", false},
      {"a/", false},
      {"/a.b", false},
      {"/a?b", false},
      {"/a%2e", false},
      {"/a b", false},
      {"/a:b", false},
      {"/a\\b", false},
      {"/caf\xc3\xa9", false},
      {std::string("/a\0b", 4), false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(IsAllowedPagePath(c.page), c.allowed) << '"' << c.page << '"';
    // The same page is run through the feed, so a refused page hides even a newer version.
    const std::optional<AvailableUpdate> update = FindNewerVersion(Feed("0.4.12", c.page), "ulvaren", kOwnVersion);
    ASSERT_EQ(update.has_value(), c.allowed) << '"' << c.page << '"';
    if (update) {
      EXPECT_EQ(update->url, "https://www.halvorsk.example" + c.page);
    }
  }
}

TEST(UpdateFeedTest, OnlyTheFirstWellFormedEntryOfTheProductCounts) {
  struct Case {
    const char* name;
    std::string feed;
    std::optional<std::string> version;
  };
  // For duplicate keys the first member wins. A first product entry of 0.4.0 is not newer, and a
  // later 0.5.0 entry is not used instead. A first page of "/a.b" is refused, and a later valid
  // page does not rescue it. The at-cap feed is padded to exactly 65536 bytes and is read. The
  // past-cap feed has 65537 spaces added and publishes nothing.
  const Case kCases[] = {
      {"other members ignored", R"({"x":1,"ulvaren":{"notes":[1,{"a":null}],"version":"0.5.0","page":"/p"},"y":[]})",
       "0.5.0"},
      {"white space around", " \n{ \"ulvaren\" : { \"version\" : \"0.5.0\" , \"page\" : \"/p\" } }\t", "0.5.0"},
      {"first product member", R"({"ulvaren":{"version":"0.4.0","page":"/p"},"ulvaren":{"version":"0.5.0","page":"/p"}})",
       std::nullopt},
      {"first version member", R"({"ulvaren":{"version":"0.5.0","version":"0.4.0","page":"/p"}})", "0.5.0"},
      {"first page member", R"({"ulvaren":{"version":"0.5.0","page":"/a.b","page":"/p"}})", std::nullopt},
      {"key is exact", R"({"Ulvaren":{"version":"0.5.0","page":"/p"}})", std::nullopt},
      {"product nested deeper", R"({"products":{"ulvaren":{"version":"0.5.0","page":"/p"}}})", std::nullopt},
      {"entry not an object", R"({"ulvaren":["0.5.0","/p"]})", std::nullopt},
      {"version a number", R"({"ulvaren":{"version":5,"page":"/p"}})", std::nullopt},
      {"page missing", R"({"ulvaren":{"version":"0.5.0"}})", std::nullopt},
      {"page null", R"({"ulvaren":{"version":"0.5.0","page":null}})", std::nullopt},
      {"feed an array", R"([{"ulvaren":{"version":"0.5.0","page":"/p"}}])", std::nullopt},
      {"feed not JSON", R"({"ulvaren":{"version":"0.5.0","page":"/p"})", std::nullopt},
      {"feed empty", "", std::nullopt},
      {"feed past the cap", Feed("0.5.0", "/p") + std::string(65537, ' '), std::nullopt},
      {"feed at the cap", Feed("0.5.0", "/p") + std::string(65536 - Feed("0.5.0", "/p").size(), ' '), "0.5.0"},
  };
  for (const Case& c : kCases) {
    const std::optional<AvailableUpdate> update = FindNewerVersion(c.feed, "ulvaren", kOwnVersion);
    // Only the version is compared, and a missing update is mapped to nullopt.
    EXPECT_EQ(update ? std::optional<std::string>(update->version) : std::nullopt, c.version) << c.name;
  }
}

}  // namespace
}  // namespace halvorsk::updates
