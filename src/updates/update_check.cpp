#include "src/updates/update_check.h"

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "src/platform/files.h"
#include "src/platform/json.h"
#include "src/updates/update_constants.h"

namespace halvorsk::updates {
namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kHttpOk = 200;

// checkedAt ≤ now here, so the difference lies in 0..2^64-1 and is exact in unsigned arithmetic,
// whatever the two values (a damaged cache, a clock set far back).
bool IntervalPassed(std::int64_t checkedAt, std::int64_t now) {
  const std::uint64_t elapsed = static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(checkedAt);
  return elapsed >= static_cast<std::uint64_t>(kCheckIntervalSeconds);
}

bool FitsInCache(const UpdateCache& cache) { return CacheText(cache).size() <= kMaxFeedBytes; }

}  // namespace

std::int64_t NowSeconds() {
  // duration_cast drops the fraction, toward zero.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

platform::HttpResult DefaultHttpGet(const std::string& url, const platform::HttpCancel& cancelled) {
  return platform::HttpGet(url, kFeedTimeoutSeconds, cancelled);
}

bool DefaultMayCheck() { return true; }

fs::path GetMakerDataFolder(const std::string& localAppDataUtf8) {
  const fs::path base(std::u8string(localAppDataUtf8.begin(), localAppDataUtf8.end()));
  if (!base.is_absolute()) return fs::path();
  return base / kMakerFolderName / kMakerSubfolderName;
}

UpdateCheck::UpdateCheck(Options options) : mOptions(std::move(options)) {
  if (!mOptions.clock) mOptions.clock = NowSeconds;
  if (!mOptions.httpGet) {
    mOptions.httpGet = [this](const std::string& url) { return DefaultHttpGet(url, [this] { return StopRequested(); }); };
  }
  if (!mOptions.mayCheck) mOptions.mayCheck = DefaultMayCheck;
  const char* feedUrl = std::getenv(kFeedUrlVariable);
  if (feedUrl != nullptr && *feedUrl != '\0') mOptions.feedUrl = feedUrl;
  Refresh();
}

void UpdateCheck::Check() {
  if (StopRequested() || MarkerPresent() || !mOptions.mayCheck()) return;
  UpdateCache cache = ReadCache();
  const std::int64_t now = mOptions.clock();
  if (cache.checkedAt <= now && !IntervalPassed(cache.checkedAt, now)) return;

  // The time is stored before any network access, so that every instance sharing the folder waits
  // out the interval even while this fetch runs or if it fails.
  cache.checkedAt = now;
  if (!WriteCache(cache)) return;

  const platform::HttpResult result = mOptions.httpGet(mOptions.feedUrl);
  if (StopRequested() || result.status != kHttpOk || result.body.size() > kMaxFeedBytes) return;
  const std::optional<platform::JsonValue> parsed = platform::ParseJson(result.body);
  if (!parsed || parsed->kind != platform::JsonKind::Object) return;
  UpdateCache fetched{now, result.body};
  // A body near the cap can quote to a longer text; the old feed then stays rather than a file
  // that reads back as empty (which would make every instance fetch on every run).
  if (!FitsInCache(fetched)) return;
  WriteCache(fetched);
}

void UpdateCheck::Refresh() {
  const bool enabled = !MarkerPresent();
  std::optional<AvailableUpdate> available;
  if (enabled) available = EvaluateFeed(ReadCache());

  const std::lock_guard<std::mutex> lock(mMutex);
  const bool changed = enabled != mEnabled || available != mAvailable;
  mEnabled = enabled;
  mAvailable = std::move(available);
  // Wraps instead of overflowing; readers only compare it with the value they saw last.
  if (changed) mChangeCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(mChangeCount) + 1u);
}

bool UpdateCheck::IsEnabled() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mEnabled;
}

void UpdateCheck::SetEnabled(bool on) {
  // Without a folder there is nothing to switch: the check never fetches then.
  if (HasDataFolder()) {
    if (on) {
      std::error_code ignored;
      fs::remove(MarkerPath(), ignored);
    } else {
      platform::WriteTextFileAtomically(MarkerPath(), kMarkerText);
    }
  }
  Refresh();
}

std::int32_t UpdateCheck::ChangeCount() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mChangeCount;
}

std::optional<AvailableUpdate> UpdateCheck::Available() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mAvailable;
}

UpdateCache UpdateCheck::ReadCache() const {
  if (!HasDataFolder()) return UpdateCache{};
  const std::optional<std::string> text = platform::ReadSmallFile(CachePath());
  if (!text) return UpdateCache{};
  return ParseCacheText(*text);
}

bool UpdateCheck::WriteCache(const UpdateCache& cache) const {
  if (!HasDataFolder()) return false;
  std::string text = CacheText(cache);
  // Only an old feed near the cap with a longer time can get here; the time must still count.
  if (text.size() > kMaxFeedBytes) text = CacheText(UpdateCache{cache.checkedAt, {}});
  return platform::WriteTextFileAtomically(CachePath(), text);
}

std::optional<AvailableUpdate> UpdateCheck::EvaluateFeed(const UpdateCache& cache) const {
  return FindNewerVersion(cache.feed, mOptions.productKey, mOptions.version);
}

// Anything at the path (a file, a folder, the target of a link) switches the check off; a status
// that cannot be determined counts as absent.
bool UpdateCheck::MarkerPresent() const {
  if (!HasDataFolder()) return false;
  std::error_code error;
  return fs::exists(MarkerPath(), error);
}

// A relative path would put the files in whatever folder the host runs in.
bool UpdateCheck::HasDataFolder() const { return mOptions.dataFolder.is_absolute(); }

fs::path UpdateCheck::CachePath() const { return mOptions.dataFolder / kCacheFileName; }

fs::path UpdateCheck::MarkerPath() const { return mOptions.dataFolder / kMarkerFileName; }

}  // namespace halvorsk::updates
