#pragma once
// The update check of one plug-in instance: fetches the maker's feed at most once per
// kCheckIntervalSeconds for all the maker's plug-ins of one user together (through the shared cache
// file), honours the shared "updates-off" marker, and publishes a newer version for the editor.
// Threads: [owner] is the plug-in that holds the check (its construction, its [host-call lock] and
// [editor] steps such as the settings menu, its destruction; never two at once); [update worker]
// runs Check and Refresh; [any] reads the published state (the update pill). mMutex guards only the
// published state and is never held during file or network work.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "src/platform/http_client.h"
#include "src/updates/update_cache.h"
#include "src/updates/update_feed.h"

namespace halvorsk::updates {

// The current time in whole seconds since 1970-01-01 UTC, from the system (not the monotonic) clock.
std::int64_t NowSeconds();

// One GET of the feed through the HTTPS client with kFeedTimeoutSeconds, ended at once when
// cancelled says so.
platform::HttpResult DefaultHttpGet(const std::string& url, const platform::HttpCancel& cancelled = {});

// Nothing besides the marker file forbids a check by default.
bool DefaultMayCheck();

// <local data folder (UTF-8)>/Halvorsk/Shared, the folder of the cache and the marker; an empty
// path when the local data folder is not absolute (the framework gives "" when it has none).
std::filesystem::path GetMakerDataFolder(const std::string& localAppDataUtf8);

class UpdateCheck {
 public:
  struct Options {
    std::string productKey;              // key of this product in the feed ("ulvaren")
    std::string version;                 // own version, as ParseVersion reads it ("0.4.11")
    std::filesystem::path dataFolder;    // the maker's data folder; not absolute: no files, no fetch
    std::string feedUrl;                 // kDefaultFeedUrl, unless HALVORSK_UPDATES_URL replaces it
    std::function<std::int64_t()> clock;  // empty: NowSeconds
    // Empty: DefaultHttpGet, ended by the check's RequestStop.
    std::function<platform::HttpResult(const std::string&)> httpGet;
    std::function<bool()> mayCheck;       // asked before each check; empty: DefaultMayCheck
  };

  // [owner] Fills the empty functions with their defaults, applies HALVORSK_UPDATES_URL and
  // publishes what the cache already knows (Refresh).
  explicit UpdateCheck(Options options);
  UpdateCheck(const UpdateCheck&) = delete;
  UpdateCheck& operator=(const UpdateCheck&) = delete;

  // [update worker] Fetches the feed into the cache when the marker is absent, mayCheck allows it
  // and kCheckIntervalSeconds passed since the stored time (or that time lies in the future). The
  // new time is stored before the fetch; a folder that cannot be written never leads to a fetch.
  void Check();

  // [any] Ends a fetch that runs now within 50 ms, and every later Check at once; the run
  // that was stopped publishes nothing (RunUpdateTask skips its Refresh). For the worker's Stop.
  void RequestStop() { mStopRequested.store(true, std::memory_order_relaxed); }
  bool StopRequested() const { return mStopRequested.load(std::memory_order_relaxed); }

  // [update worker, owner] Publishes the state of the files: enabled while the marker is
  // absent, and then the newer version that the cached feed names. Counts every change.
  void Refresh();

  // [owner] The image of the marker at the last Refresh.
  bool IsEnabled() const;

  // [owner] Removes or writes the marker (for every instance sharing the folder), then Refresh.
  void SetEnabled(bool on);

  // [any] Published state, each read under mMutex. A reader compares ChangeCount with the
  // value it saw last and copies Available only when it moved.
  std::int32_t ChangeCount() const;
  std::optional<AvailableUpdate> Available() const;

  // [caller's thread] The cache file's content; {0, ""} when it is missing, too long or damaged.
  UpdateCache ReadCache() const;
  // [caller's thread] Replaces the cache file atomically; false when it could not be written.
  // A feed whose cache text would pass kMaxFeedBytes is left out (the file could not be read back).
  bool WriteCache(const UpdateCache& cache) const;
  // [caller's thread] The newer version that the cached feed announces for this product.
  std::optional<AvailableUpdate> EvaluateFeed(const UpdateCache& cache) const;

 private:
  bool HasDataFolder() const;
  bool MarkerPresent() const;
  std::filesystem::path CachePath() const;
  std::filesystem::path MarkerPath() const;

  Options mOptions;  // constant after construction, so both threads read it without a lock
  std::atomic<bool> mStopRequested{false};  // [owner] -> [update worker]
  mutable std::mutex mMutex;
  std::optional<AvailableUpdate> mAvailable;
  bool mEnabled = true;
  std::int32_t mChangeCount = 0;
};

}  // namespace halvorsk::updates
