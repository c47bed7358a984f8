#include "src/updates/update_cache.h"

#include <cmath>
#include <optional>

#include "src/platform/json.h"
#include "src/updates/update_constants.h"

namespace halvorsk::updates {
namespace {

using platform::JsonKind;
using platform::JsonValue;

// The text is built from fixed pieces, not by a JSON writer, so its bytes never vary.
constexpr const char* kCacheHead = "{\"version\":1,\"checked_at\":";
constexpr const char* kCacheFeedKey = ",\"feed\":";
constexpr const char* kCacheTail = "}\n";

// 2^63 as a double. Values at or past it either way are refused before any conversion (which would
// be undefined there), and so is -2^63 itself: a stored time keeps room for its negation.
constexpr double kTwoTo63 = 9223372036854775808.0;

std::optional<std::int64_t> ExactInt64(double value) {
  if (!(value > -kTwoTo63 && value < kTwoTo63)) return std::nullopt;  // NaN fails here too
  if (std::trunc(value) != value) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

}  // namespace

std::string CacheText(const UpdateCache& cache) {
  return kCacheHead + std::to_string(cache.checkedAt) + kCacheFeedKey + platform::JsonQuote(cache.feed) +
         kCacheTail;
}

UpdateCache ParseCacheText(const std::string& text) {
  UpdateCache cache;
  const std::optional<JsonValue> parsed = platform::ParseJson(text);
  if (!parsed || parsed->kind != JsonKind::Object) return cache;

  const JsonValue* checkedAt = parsed->FindMember("checked_at");
  if (checkedAt != nullptr && checkedAt->kind == JsonKind::Number) {
    cache.checkedAt = ExactInt64(checkedAt->number).value_or(0);
  }
  const JsonValue* feed = parsed->FindMember("feed");
  if (feed != nullptr && feed->kind == JsonKind::String && feed->string.size() <= kMaxFeedBytes &&
      platform::ParseJson(feed->string)) {
    cache.feed = feed->string;
  }
  return cache;
}

}  // namespace halvorsk::updates
