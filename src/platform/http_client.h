#pragma once
// A blocking HTTP(S) GET with a time-out, a cap on the body and no redirects: the update check's
// only way to the network.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace halvorsk::platform {

// A body that would grow past this fails the whole request.
inline constexpr std::size_t kHttpBodyCapBytes = 65536;

// The window in which a server's numeric Retry-After is kept, in seconds.
inline constexpr std::int32_t kRetryAfterMinSeconds = 1;
inline constexpr std::int32_t kRetryAfterMaxSeconds = 3600;

struct HttpResult {
  std::int32_t status = 0;      // the response's status code; 0 when no complete response came
  std::string body;             // the body bytes as received; empty unless the exchange completed
  std::int32_t retryAfter = 0;  // a numeric Retry-After within the window above, else 0
};

// Asked on the request's thread while it runs, at least every 50 ms; true ends the request at once
// (status 0). An empty one never cancels.
using HttpCancel = std::function<bool()>;

// GETs url (UTF-8, "http" or "https") with the user agent "Halvorsk plug-in" and the one header
// "Accept: application/json"; https peers are checked against the system's certificate store.
// timeoutSeconds (0 counts as 1) bounds connecting to twice, a stall in receiving to once and the
// whole exchange to four times its value. Redirects come back as they are, cookies are neither sent
// nor kept. Every failure gives status 0; nothing is thrown. cancelled ends a running request
// within 50 ms, also while it connects or waits for a slow server.
// Blocks the calling thread (the update worker); calls share nothing, so any thread may call.
HttpResult HttpGet(const std::string& url, std::uint32_t timeoutSeconds, const HttpCancel& cancelled = {}) noexcept;

// Performs the GET for HttpGet.
HttpResult HttpRequest(const std::string& url, std::uint32_t timeoutSeconds,
                       const HttpCancel& cancelled = {}) noexcept;

}  // namespace halvorsk::platform
