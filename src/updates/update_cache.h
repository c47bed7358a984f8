#pragma once
// The cache file "updates.json" that all the maker's plug-ins share: the time of the last fetch
// attempt and the text of the last feed fetched successfully.

#include <cstdint>
#include <string>

namespace halvorsk::updates {

struct UpdateCache {
  std::int64_t checkedAt = 0;  // seconds since 1970-01-01 UTC of the last fetch attempt; 0 for none
  std::string feed;            // raw text of the last feed fetched successfully; empty for none
};

// {"version":1,"checked_at":N,"feed":"<feed quoted>"} and a line feed, without white space.
std::string CacheText(const UpdateCache& cache);

// The cache that a file's text holds; {0, ""} for text that is not a JSON object. "checked_at" counts
// only as a whole number strictly between -2^63 and 2^63 (else 0), "feed" only as a string of at
// most kMaxFeedBytes that itself parses as JSON (else empty); the first member of each name counts.
UpdateCache ParseCacheText(const std::string& text);

}  // namespace halvorsk::updates
