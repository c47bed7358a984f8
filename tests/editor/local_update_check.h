#pragma once
// An update check over a maker's folder of the test's own, which never fetches: its cache file is
// written by the test (as another instance's fetch would leave it) and published with Refresh.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "src/updates/update_cache.h"
#include "src/updates/update_check.h"
#include "tests/updates/update_test_support.h"

namespace halvorsk::updates::testing {

class LocalUpdateCheck {
 public:
  static constexpr std::int64_t kNow = 1'700'000'000;

  LocalUpdateCheck() : mFolder(mTemporary.Root() / "Halvorsk" / "Shared") {}

  // Made once the cache holds what the test wants found at construction.
  UpdateCheck& Make() {
    UpdateCheck::Options options;
    options.productKey = "ulvaren";
    options.version = "0.4.11";
    options.dataFolder = mFolder;
    options.feedUrl = "https://127.0.0.1:9/updates.json";
    options.clock = [] { return kNow; };
    options.httpGet = [](const std::string& url) {
      ADD_FAILURE() << "no test may fetch " << url;
      return platform::HttpResult{};
    };
    mCheck = std::make_unique<UpdateCheck>(std::move(options));
    return *mCheck;
  }
  // The cache as a fetch of this feed just now leaves it.
  void CacheFeed(const std::string& feed) {
    WriteRaw(mFolder / "updates.json", CacheText(UpdateCache{kNow, feed}));
  }
  // The feed cached and published, as the update worker does after a fetch.
  void Publish(const std::string& feed) {
    CacheFeed(feed);
    mCheck->Refresh();
  }
  UpdateCheck& Check() { return *mCheck; }
  bool MarkerPresent() const { return std::filesystem::exists(mFolder / "updates-off"); }

 private:
  TemporaryFolder mTemporary;
  std::filesystem::path mFolder;
  std::unique_ptr<UpdateCheck> mCheck;
};

}  // namespace halvorsk::updates::testing
