#pragma once
// Names and numbers that the update check shares with every other plug-in of the maker: the data
// folder, its two files, the feed's address and the web site of the release pages.

#include <cstddef>
#include <cstdint>

namespace halvorsk::updates {

// The maker's data folder is <local data folder>/Halvorsk/Shared, the same for all its plug-ins.
inline constexpr const char* kMakerFolderName = "Halvorsk";
inline constexpr const char* kMakerSubfolderName = "Shared";

inline constexpr const char* kCacheFileName = "updates.json";
inline constexpr const char* kMarkerFileName = "updates-off";
// Only the marker's presence counts; the text tells a user who finds the file what it does.
inline constexpr const char* kMarkerText = "The Halvorsk plug-ins do not check for updates while this file is here.\n";

// Names under the reserved .example domain: nothing can ever reach a real third party.
inline constexpr const char* kUpdateServerHost = "updates.halvorsk.example";
inline constexpr const char* kDefaultFeedUrl = "https://updates.halvorsk.example/updates.json";
inline constexpr const char* kWebSiteHost = "www.halvorsk.example";

// When set and not empty, its bytes replace the feed address (tests point it at 127.0.0.1).
inline constexpr const char* kFeedUrlVariable = "HALVORSK_UPDATES_URL";

// All instances of all the maker's plug-ins fetch the feed at most once in this time together.
inline constexpr std::int64_t kCheckIntervalSeconds = 600;
// The time-out handed to the HTTPS client for one fetch of the feed.
inline constexpr std::uint32_t kFeedTimeoutSeconds = 8;
// Fetched feeds, cached feeds and the cache file itself are capped alike.
inline constexpr std::size_t kMaxFeedBytes = 65536;
// A release page path holds 1 to this many bytes.
inline constexpr std::size_t kMaxPageBytes = 100;

}  // namespace halvorsk::updates
