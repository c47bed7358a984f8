/*
 * Drives UpdateCheck with a clock the fixture sets and a fake HTTP function. Check fetches at most
 * once per 600 seconds: it stores the new time in the cache file before fetching, then stores the
 * body only if it is an acceptable JSON object whose cache text fits in 65536 bytes. Refresh
 * rereads the cache and the "updates-off" marker, which SetEnabled writes or removes and which
 * other instances on the folder follow. ChangeCount grows by one each time a step changes the
 * published update or the enabled state. The last test covers the default folder, clock and
 * permission.
 */
#include "src/updates/update_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/updates/update_constants.h"
#include "tests/updates/update_test_support.h"

namespace halvorsk::updates {
namespace {

using platform::HttpResult;
using testing::Feed;
using testing::ReadRaw;
using testing::WriteRaw;
namespace fs = std::filesystem;

constexpr std::int64_t kStart = 1700000000;
constexpr const char* kMarkerText = "The Halvorsk plug-ins do not check for updates while this file is here.\n";

// The cache file's text, written by hand.
std::string CacheFile(std::int64_t checkedAt, const std::string& quotedFeed = "\"\"") {
  // quotedFeed is spliced in raw, so it must already be a JSON string; the default is the empty
  // feed.
  return R"({"version":1,"checked_at":)" + std::to_string(checkedAt) + R"(,"feed":)" + quotedFeed + "}\n";
}

// A maker's folder of the test's own, a clock it sets and an HTTP function that counts the fetches,
// notes what the cache held at each, and answers with mReply.
class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(mTemporary.Root().empty());
    mFolder = mTemporary.Root() / "Halvorsk" / "Shared";
  }

  UpdateCheck::Options MakeOptions(const fs::path& folder) {
    UpdateCheck::Options options;
    options.productKey = "ulvaren";
    options.version = "0.4.11";
    options.dataFolder = folder;
    options.feedUrl = kDefaultFeedUrl;
    // The lambdas capture this and read mNow, mMayCheck and mReply at each call, so a test can
    // change them between calls, and no UpdateCheck may outlive the fixture.
    options.clock = [this] { return mNow; };
    options.httpGet = [this](const std::string& url) {
      mUrls.push_back(url);
      // This records the cache file as it stood at the moment of each fetch, to check what was
      // written before the request.
      mCacheAtFetch.push_back(ReadRaw(CachePath()));
      return mReply;
    };
    options.mayCheck = [this] { return mMayCheck; };
    return options;
  }
  std::shared_ptr<UpdateCheck> Make() { return std::make_shared<UpdateCheck>(MakeOptions(mFolder)); }

  fs::path CachePath() const { return mFolder / "updates.json"; }
  fs::path MarkerPath() const { return mFolder / "updates-off"; }
  void WriteCache(std::int64_t checkedAt, const std::string& feed) {
    WriteRaw(CachePath(), CacheText(UpdateCache{checkedAt, feed}));
  }
  int Fetches() const { return static_cast<int>(mUrls.size()); }

  testing::TemporaryFolder mTemporary;
  fs::path mFolder;
  std::int64_t mNow = kStart;
  bool mMayCheck = true;
  // Status 200 with a feed naming 0.4.12, which is newer than the 0.4.11 given as the version.
  HttpResult mReply{200, Feed("0.4.12"), 0};
  std::vector<std::string> mUrls;
  std::vector<std::string> mCacheAtFetch;
};

TEST_F(UpdateCheckTest, FetchesAtMostOncePerIntervalAndStoresTheTimeFirst) {
  struct Step {
    std::int64_t now;
    bool fetches;
    std::int64_t storedAfter;
  };
  // Steps of 599 seconds do not fetch, and steps of 600 do. After the clock goes back an hour the
  // stored time lies ahead, and that alone brings a fetch. One second later none follows, since
  // the interval now counts from kStart - 3600.
  const Step kSteps[] = {
      {kStart, true, kStart},                 // no cache yet
      {kStart + 599, false, kStart},
      {kStart + 600, true, kStart + 600},
      {kStart + 1199, false, kStart + 600},
      {kStart + 1200, true, kStart + 1200},
      {kStart - 3600, true, kStart - 3600},   // the clock went back: the stored time lies ahead
      {kStart - 3599, false, kStart - 3600},
  };
  const auto check = Make();
  int fetches = 0;
  for (const Step& step : kSteps) {
    mNow = step.now;
    check->Check();
    fetches += step.fetches ? 1 : 0;
    ASSERT_EQ(Fetches(), fetches) << "at " << step.now;
    EXPECT_EQ(check->ReadCache().checkedAt, step.storedAfter) << "at " << step.now;
    if (step.fetches) {
      // What the HTTP function saw on disk: the new time, with the feed of the fetch before.
      EXPECT_EQ(ParseCacheText(mCacheAtFetch.back()).checkedAt, step.now);
      EXPECT_EQ(mUrls.back(), "https://127.0.0.1:9/updates.json");  // the harness's HALVORSK_UPDATES_URL
    }
  }
  // The file ends with the last fetch's time and its feed, written as an escaped JSON string.
  EXPECT_EQ(ReadRaw(CachePath()), CacheFile(kStart - 3600, R"("{\"ulvaren\":{\"version\":\"0.4.12\",\"page\":\"/releases/ulvaren\"}}")"));
}

TEST_F(UpdateCheckTest, StoredTimesAtTheEdgesOfTheRangeNeverOverflow) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    const char* storedTime;  // as the cache file spells it
    std::int64_t now;
    bool fetches;
    std::int64_t readBack;  // the new time as the next read sees it
  };
  // Stored and current times at opposite ends of the range would overflow a plain subtraction:
  // kMax - 1023 minus -9223372036854774784, for example, exceeds 2^63 - 1, yet the case must
  // fetch. The last two cases trace the 600-second edge: kStart - 1699999401 is 599 and gives no
  // fetch, while kStart - 1699999400 is 600 and gives one.
  const Case kCases[] = {
      {"-9223372036854774784", kStart, true, kStart},
      {"-9223372036854774784", kMax - 1023, true, kMax - 1023},  // 2^63 - 1024, exact as a double
      {"9223372036854774784", kStart, true, kStart},  // far in the future
      {"9223372036854774784", kMin + 1024, true, kMin + 1024},
      {"1700000000", kMax, true, 0},                   // 2^63 - 1 is written, and reads back as 2^63
      {"1700000000", kMin, true, 0},                   // -2^63 is written, and reads back as 0
      {"9223372036854775808", kStart, true, kStart},  // 2^63 reads as 0
      {"-9223372036854775808", kStart, true, kStart},
      {"1.5", 599, false, 0},                           // reads as 0, and 599 s passed since
      {"1.5", 600, true, 600},
      {"1699999401", kStart, false, 1699999401},
      {"1699999400", kStart, true, kStart},
  };
  for (const Case& c : kCases) {
    WriteRaw(CachePath(), std::string(R"({"version":1,"checked_at":)") + c.storedTime + R"(,"feed":""})");
    mNow = c.now;
    mUrls.clear();
    // A new instance is made each time, so the stored time reaches the next check only through the
    // file.
    Make()->Check();
    EXPECT_EQ(Fetches(), c.fetches ? 1 : 0) << c.storedTime << " at " << c.now;
    EXPECT_EQ(Make()->ReadCache().checkedAt, c.readBack) << c.storedTime << " at " << c.now;
  }
}

TEST_F(UpdateCheckTest, AFailedFetchKeepsTheOldFeedYetCountsForTheInterval) {
  const std::string oldFeed = Feed("0.4.13");
  struct Case {
    const char* name;
    HttpResult reply;
  };
  // Each reply fails in its own way: no transport, a status other than 200, a body that is not a
  // JSON object, or a body of 65537 bytes, one past the 65536-byte cap.
  const Case kCases[] = {
      {"transport failure", {0, "", 0}},
      {"not found", {404, Feed("0.5.0"), 0}},
      {"server error with retry", {503, Feed("0.5.0"), 120}},
      {"redirect", {302, Feed("0.5.0"), 0}},
      {"a JSON array", {200, "[" + Feed("0.5.0") + "]", 0}},
      {"a JSON string", {200, "\"0.5.0\"", 0}},
      {"not JSON", {200, "<html>0.5.0</html>", 0}},
      {"empty", {200, "", 0}},
      {"past the body cap", {200, Feed("0.5.0") + std::string(65537 - Feed("0.5.0").size(), ' '), 0}},
  };
  for (const Case& c : kCases) {
    WriteCache(kStart - 600, oldFeed);
    mNow = kStart;
    mReply = c.reply;
    mUrls.clear();
    const auto check = Make();
    check->Check();
    ASSERT_EQ(Fetches(), 1) << c.name;
    const UpdateCache cache = check->ReadCache();
    // The time is stored even though the feed is not, so the next fetch still waits out the
    // interval, as kStart + 599 shows.
    EXPECT_EQ(cache.checkedAt, kStart) << c.name;
    EXPECT_EQ(cache.feed, oldFeed) << c.name;
    check->Refresh();
    // Refresh still publishes 0.4.13 from the kept feed.
    EXPECT_EQ(check->Available(), (AvailableUpdate{"0.4.13", "https://www.halvorsk.example/releases/ulvaren"})) << c.name;

    mNow = kStart + 599;
    check->Check();
    EXPECT_EQ(Fetches(), 1) << c.name;
  }
}

TEST_F(UpdateCheckTest, AFeedIsStoredExactlyAsReceived) {
  // The leading space, the spaces around the colon, the bytes past ASCII and the trailing CR LF
  // are all kept byte for byte.
  const std::string body = " {\"ulvaren\" : {\"version\":\"0.5.0\",\"page\":\"/p\"}, \"other\":\"caf\xc3\xa9\"}\r\n";
  mReply = {200, body, 0};
  const auto check = Make();
  check->Check();
  EXPECT_EQ(check->ReadCache().feed, body);
  check->Refresh();
  // The relative page "/p" is joined onto the feed site's base address.
  EXPECT_EQ(check->Available(), (AvailableUpdate{"0.5.0", "https://www.halvorsk.example/p"}));
}

TEST_F(UpdateCheckTest, AFeedWhoseCacheTextWouldPassTheCapIsNotStored) {
  // 40000 backslashes (20000 escaped ones): a 40 KB body whose quoted form takes 80 KB.
  const std::string swollen = R"({"ulvaren":{"version":"0.5.0","page":"/p"},"pad":")" + std::string(40000, '\\') + "\"}";
  ASSERT_LE(swollen.size(), 65536u);
  // A feed of 65490 bytes holding four quotes: 46 + 65490 bytes of cache text at a 4-digit time.
  const std::string atCap = R"({"p":")" + std::string(65490 - 8, 'a') + "\"}";
  // One more 'a' makes 65537 bytes, which is past the cap.
  const std::string pastCap = R"({"p":")" + std::string(65491 - 8, 'a') + "\"}";
  struct Case {
    const char* name;
    std::string body;
    bool stored;
  };
  const Case kCases[] = {{"escapes", swollen, false}, {"at the cap", atCap, true}, {"one byte past", pastCap, false}};
  for (const Case& c : kCases) {
    WriteCache(0, Feed("0.4.13"));
    mNow = 1000;
    mReply = {200, c.body, 0};
    mUrls.clear();
    const auto check = Make();
    check->Check();
    ASSERT_EQ(Fetches(), 1) << c.name;
    const UpdateCache cache = check->ReadCache();
    EXPECT_EQ(cache.checkedAt, 1000) << c.name;
    // A feed that does not fit leaves the old one in place, and only the time moves.
    EXPECT_EQ(cache.feed, c.stored ? c.body : Feed("0.4.13")) << c.name;
    if (c.stored) {
      EXPECT_EQ(fs::file_size(CachePath()), 65536u);
    }
    // The file still reads back, so the interval holds for every instance.
    mNow = 1599;
    Make()->Check();
    EXPECT_EQ(Fetches(), 1) << c.name;
  }
}

TEST_F(UpdateCheckTest, WriteCacheLeavesOutAFeedThatWouldNotReadBack) {
  const auto check = Make();
  const std::string pastCap = R"({"p":")" + std::string(65491 - 8, 'a') + "\"}";
  // The call still succeeds, writing the time with an empty feed rather than a file too big to
  // read back.
  ASSERT_TRUE(check->WriteCache(UpdateCache{1000, pastCap}));
  EXPECT_EQ(ReadRaw(CachePath()), CacheFile(1000));
  ASSERT_TRUE(check->WriteCache(UpdateCache{-42, "{\"a\":\"b\\\"c\"}"}));
  EXPECT_EQ(ReadRaw(CachePath()), CacheFile(-42, R"("{\"a\":\"b\\\"c\"}")"));
}

TEST_F(UpdateCheckTest, ADamagedOrMissingCacheReadsAsNoneAndLeadsToAFetch) {
  // The texts are an empty file, a cut-off object, an array, 65537 spaces before a valid {} so the
  // size cap is passed, and the first 20 bytes of a good file.
  const std::string kTexts[] = {"", "{", "[]", std::string(65537, ' ') + "{}", CacheFile(kStart).substr(0, 20)};
  for (const std::string& text : kTexts) {
    WriteRaw(CachePath(), text);
    mUrls.clear();
    const auto check = Make();
    EXPECT_EQ(check->ReadCache().checkedAt, 0);
    check->Check();
    EXPECT_EQ(Fetches(), 1) << text.substr(0, 30);
  }
}

TEST_F(UpdateCheckTest, AFolderThatCannotBeWrittenNeverLeadsToAFetch) {
  // A regular file where a folder must be: fails for every user, root included.
  WriteRaw(mTemporary.Root() / "blocker", "x");
  // The folder cannot be made, so the time cannot be stored before a fetch; at three times spread
  // past the interval, none of the checks fetches.
  const auto check = std::make_shared<UpdateCheck>(MakeOptions(mTemporary.Root() / "blocker" / "Shared"));
  for (const std::int64_t now : {kStart, kStart + 600, kStart + 100000}) {
    mNow = now;
    check->Check();
  }
  EXPECT_EQ(Fetches(), 0);
}

TEST_F(UpdateCheckTest, AFolderThatIsNotAbsoluteIsNeverTouchedAndNeverLeadsToAFetch) {
  const fs::path workingFolder = fs::current_path();
  fs::create_directories(mTemporary.Root() / "cwd");
  // Relative folders would resolve against the working folder, so that folder is moved to an empty
  // one; if it is still empty afterwards, nothing was written there.
  fs::current_path(mTemporary.Root() / "cwd");
  // Both the empty path and a relative one count as not absolute.
  for (const fs::path& folder : {fs::path(), fs::path("Halvorsk/Shared")}) {
    const auto check = std::make_shared<UpdateCheck>(MakeOptions(folder));
    check->Check();
    check->SetEnabled(false);
    check->SetEnabled(true);
    // WriteCache reports its failure by returning false.
    EXPECT_FALSE(check->WriteCache(UpdateCache{kStart, Feed("1.0.0")}));
    check->Check();
    EXPECT_EQ(check->Available(), std::nullopt);
  }
  EXPECT_EQ(Fetches(), 0);
  EXPECT_TRUE(fs::is_empty(fs::current_path()));
  fs::current_path(workingFolder);
}

TEST_F(UpdateCheckTest, NothingIsFetchedWhileTheMarkerIsThereOrMayCheckForbidsIt) {
  struct Case {
    const char* name;
    bool markerFile;
    bool markerFolder;
    bool mayCheck;
  };
  const Case kCases[] = {
      {"marker file", true, false, true},
      {"marker folder", false, true, true},
      {"mayCheck false", false, false, false},
  };
  for (const Case& c : kCases) {
    fs::remove_all(mFolder);
    const auto check = Make();  // enabled at construction: the marker comes afterwards
    if (c.markerFile) WriteRaw(MarkerPath(), "");
    if (c.markerFolder) fs::create_directories(MarkerPath());
    mMayCheck = c.mayCheck;
    check->Check();
    EXPECT_EQ(Fetches(), 0) << c.name;
    // No cache file is made either, because the time is stored only when a fetch goes ahead.
    EXPECT_FALSE(fs::exists(CachePath())) << c.name;
    // mMayCheck is reset for the next case, because the same fixture serves every pass of the
    // loop.
    mMayCheck = true;
  }
}

// Version 0.4.12 in the cache is newer than the 0.4.11 given, so it is published at construction,
// with ChangeCount 1 and no fetch.
TEST_F(UpdateCheckTest, ACachedNewerVersionIsPublishedAtConstruction) {
  WriteCache(kStart, Feed("0.4.12"));
  const auto check = Make();
  EXPECT_TRUE(check->IsEnabled());
  EXPECT_EQ(check->Available(), (AvailableUpdate{"0.4.12", "https://www.halvorsk.example/releases/ulvaren"}));
  EXPECT_EQ(check->ChangeCount(), 1);
  EXPECT_EQ(Fetches(), 0);

  check->Refresh();
  // ChangeCount moves only when the published update changes: rereading the same feed leaves it
  // alone, while a new page or a version no newer than 0.4.11 bumps it.
  EXPECT_EQ(check->ChangeCount(), 1);  // nothing changed
  WriteCache(kStart, Feed("0.4.12", "/other"));  // another plug-in's fetch
  check->Refresh();
  EXPECT_EQ(check->Available(), (AvailableUpdate{"0.4.12", "https://www.halvorsk.example/other"}));
  EXPECT_EQ(check->ChangeCount(), 2);
  WriteCache(kStart, Feed("0.4.11"));
  check->Refresh();
  EXPECT_EQ(check->Available(), std::nullopt);
  EXPECT_EQ(check->ChangeCount(), 3);
}

TEST_F(UpdateCheckTest, SwitchingOffWritesTheMarkerAndHidesTheUpdateAtOnce) {
  WriteCache(kStart, Feed("0.4.12"));
  const auto check = Make();
  ASSERT_TRUE(check->Available());
  check->SetEnabled(false);
  EXPECT_EQ(ReadRaw(MarkerPath()), kMarkerText);
  EXPECT_FALSE(check->IsEnabled());
  EXPECT_EQ(check->Available(), std::nullopt);
  // One change comes from publishing at construction and one from switching off, even though
  // IsEnabled and Available both changed in that step.
  EXPECT_EQ(check->ChangeCount(), 2);
  mNow = kStart + 100000;
  check->Check();
  // Even 100000 seconds later, Check does not fetch while the check is switched off.
  EXPECT_EQ(Fetches(), 0);
}

TEST_F(UpdateCheckTest, OtherInstancesFollowTheMarkerAtTheirNextRefresh) {
  WriteCache(kStart, Feed("0.4.12"));
  const auto first = Make();
  const auto second = Make();
  const AvailableUpdate update{"0.4.12", "https://www.halvorsk.example/releases/ulvaren"};

  first->SetEnabled(false);
  EXPECT_TRUE(second->IsEnabled());  // only an image of the last refresh
  EXPECT_EQ(second->Available(), update);
  second->Refresh();
  // Refresh picks up the marker that the first instance wrote.
  EXPECT_FALSE(second->IsEnabled());
  EXPECT_EQ(second->Available(), std::nullopt);
  EXPECT_EQ(second->ChangeCount(), 2);

  first->SetEnabled(true);
  // Switching on removes the marker, and the second instance's next Refresh publishes the cached
  // update again.
  EXPECT_FALSE(fs::exists(MarkerPath()));
  second->Refresh();
  EXPECT_TRUE(second->IsEnabled());
  EXPECT_EQ(second->Available(), update);
  EXPECT_EQ(second->ChangeCount(), 3);
  EXPECT_EQ(Fetches(), 0);
}

TEST_F(UpdateCheckTest, SwitchingOnPublishesACachedNewerVersionWithoutFetching) {
  WriteRaw(MarkerPath(), "written by another plug-in");
  // Any marker content counts. The cache time is 100000 seconds old, yet SetEnabled(true) only
  // publishes the cached 1.0.0 and does not fetch.
  WriteCache(kStart - 100000, Feed("1.0.0"));
  const auto check = Make();
  EXPECT_FALSE(check->IsEnabled());
  EXPECT_EQ(check->Available(), std::nullopt);
  check->SetEnabled(true);
  EXPECT_TRUE(check->IsEnabled());
  EXPECT_EQ(check->Available(), (AvailableUpdate{"1.0.0", "https://www.halvorsk.example/releases/ulvaren"}));
  EXPECT_EQ(Fetches(), 0);
}

TEST_F(UpdateCheckTest, AMarkerThatCannotBeRemovedKeepsTheCheckOff) {
  fs::create_directories(MarkerPath() / "inside");
  const auto check = Make();
  check->SetEnabled(true);  // a non-empty folder is not removed, and nothing is thrown
  EXPECT_FALSE(check->IsEnabled());
  check->Check();
  EXPECT_EQ(Fetches(), 0);
}

TEST_F(UpdateCheckTest, TheEnvironmentReplacesTheFeedAddressOnlyWhenNotEmpty) {
  struct Case {
    std::optional<std::string> variable;
    std::string fetched;
  };
  // An unset or empty HALVORSK_UPDATES_URL leaves kDefaultFeedUrl in use; any other value is used
  // as it is.
  const Case kCases[] = {
      {std::nullopt, kDefaultFeedUrl},
      {"", kDefaultFeedUrl},
      {"https://127.0.0.1:7/feed?x=1", "https://127.0.0.1:7/feed?x=1"},
      {"not a url", "not a url"},  // taken as it is; the HTTPS client refuses it
  };
  for (const Case& c : kCases) {
    const testing::ScopedVariable variable("HALVORSK_UPDATES_URL", c.variable);
    // Removing the folder drops the cache each time, so every Check fetches.
    fs::remove_all(mFolder);
    mUrls.clear();
    Make()->Check();
    ASSERT_EQ(Fetches(), 1);
    EXPECT_EQ(mUrls.back(), c.fetched);
  }
}

TEST(UpdateCheckDefaultsTest, MakerFolderAndClock) {
  struct Case {
    std::string local;
    fs::path folder;
  };
  // A trailing slash gives the same folder, and bytes that are not ASCII pass through; an empty or
  // relative folder gives an empty path.
  const Case kCases[] = {
      {"/home/a/.local/share", "/home/a/.local/share/Halvorsk/Shared"},
      {"/home/a/.local/share/", "/home/a/.local/share/Halvorsk/Shared"},
      {"/home/J\xc3\xb8rn/data", "/home/J\xc3\xb8rn/data/Halvorsk/Shared"},
      {"/data/\xff", "/data/\xff/Halvorsk/Shared"},  // the bytes of the host's path, as they are
      {"", ""},  // the framework found no folder
      {"share", ""},
      {"./share", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(GetMakerDataFolder(c.local), c.folder) << c.local;
  }
  // The folder in which the test harness puts its "updates-off" marker.
  EXPECT_EQ(GetMakerDataFolder(ulvaren::testing::DataFolder().string()), ulvaren::testing::MakerFolder());

  // Read against the same clock: time() answers from the kernel's coarse clock, which may still
  // show the previous second when the fine clock has passed it.
  const auto wall_seconds = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // NowSeconds must fall between two system-clock readings taken just before and just after it.
  const std::int64_t before = wall_seconds();
  const std::int64_t now = NowSeconds();
  const std::int64_t after = wall_seconds();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  // The default permission allows checking in the test environment.
  EXPECT_TRUE(DefaultMayCheck());
}

}  // namespace
}  // namespace halvorsk::updates
