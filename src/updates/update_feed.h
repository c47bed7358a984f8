#pragma once
// Reading the maker's update feed: one JSON object with a member per product, each holding the
// newest "version" and the "page" of its release notes on the maker's web site.

#include <optional>
#include <string>

namespace halvorsk::updates {

// A newer version than the running one, as the editor's update pill shows and opens it.
struct AvailableUpdate {
  std::string version;  // the feed's version text, unchanged
  std::string url;      // "https://" + kWebSiteHost + the feed's page path

  bool operator==(const AvailableUpdate&) const = default;
};

// 1 to kMaxPageBytes bytes, '/' first, no '/' second, and only '#', '-', '/', '_', ASCII digits and
// letters: no '.', '?', '%' or byte of 0x80 or more can reach the address that the browser opens.
bool IsAllowedPagePath(const std::string& page);

// The update that the feed text announces for productKey when its version is newer than
// ownVersion; nothing for a feed that is too long, not JSON, lacks the product, or whose entry has
// a missing or malformed "version" or "page" (the first member of each name counts).
std::optional<AvailableUpdate> FindNewerVersion(const std::string& feed, const std::string& productKey,
                                                const std::string& ownVersion);

}  // namespace halvorsk::updates
