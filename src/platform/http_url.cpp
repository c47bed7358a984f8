#include "src/platform/http_url.h"

#include <strings.h>

#include <cstdint>

namespace halvorsk::platform::internal {
namespace {

// One part of a parsed URL as text; absent parts and failures give an empty string.
std::string UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
  std::string copy(text);
  curl_free(text);
  return copy;
}

bool HasPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  const CURLUcode code = curl_url_get(url, part, &text, 0);
  curl_free(text);
  return code == CURLUE_OK;
}

}  // namespace

CurlUrl ParseRequestUrl(const std::string& url) noexcept {
  try {
    // A NUL would silently cut the URL short on its way into the C interface.
    if (url.empty() || url.find('\0') != std::string::npos || Utf16Units(url) < 0) return nullptr;

    // curl would read "https:///x" as host "x"; a request URL has "//" and then its authority.
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || url.compare(colon + 1, 2, "//") != 0 || colon + 3 >= url.size() ||
        url[colon + 3] == '/' || url[colon + 3] == '\\') {
      return nullptr;
    }

    CurlUrl parsed(curl_url());
    if (!parsed) return nullptr;
    // Flags 0: the scheme must be written out, and no other scheme than those curl knows parses.
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return nullptr;

    const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
    if (strcasecmp(scheme.c_str(), "http") != 0 && strcasecmp(scheme.c_str(), "https") != 0) {
      return nullptr;
    }
    // Credentials in a URL would be sent as an Authorization header; the update check has none.
    if (HasPart(parsed.get(), CURLUPART_USER) || HasPart(parsed.get(), CURLUPART_PASSWORD) ||
        HasPart(parsed.get(), CURLUPART_OPTIONS)) {
      return nullptr;
    }

    const long long hostUnits = Utf16Units(UrlPart(parsed.get(), CURLUPART_HOST));
    if (hostUnits <= 0 || hostUnits > static_cast<long long>(kMaxHostUnits)) return nullptr;

    std::string path = UrlPart(parsed.get(), CURLUPART_PATH);
    if (HasPart(parsed.get(), CURLUPART_QUERY)) path += "?" + UrlPart(parsed.get(), CURLUPART_QUERY);
    const long long pathUnits = Utf16Units(path);
    if (pathUnits < 0 || pathUnits > static_cast<long long>(kMaxPathUnits)) return nullptr;

    return parsed;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace halvorsk::platform::internal
