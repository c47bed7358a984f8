#pragma once
// The URL check that runs before any network access: only well-formed UTF-8 "http" and "https"
// URLs with a host of at most 255 and a path of at most 2047 UTF-16 units reach the network.

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <string>

#include "src/platform/utf8.h"

namespace halvorsk::platform::internal {

// The limits of the request's host and path (with its query), in UTF-16 code units: the sizes of
// the buffers the update check's URLs were always split into, less their terminators.
inline constexpr std::size_t kMaxHostUnits = 255;
inline constexpr std::size_t kMaxPathUnits = 2047;

struct CurlUrlDeleter {
  void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// The parsed URL, or null when url is not valid UTF-8 (or holds a NUL byte), has no scheme or one
// other than http/https, carries user information, has an empty host, or passes a limit above.
// No scheme is guessed and nothing is looked up.
CurlUrl ParseRequestUrl(const std::string& url) noexcept;

}  // namespace halvorsk::platform::internal
