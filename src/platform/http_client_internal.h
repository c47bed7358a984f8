#pragma once
// Entry points of the HTTP client that only its tests use.

#include <cstdint>
#include <string>

#include "src/platform/http_client.h"

namespace halvorsk::platform::internal {

// HttpRequest with the certificates of caFile (PEM) trusted in place of the system's store, so
// that a test can serve https with a CA it made (an empty caFile keeps the system's store).
// Verification of the peer and its name stays on.
HttpResult HttpRequestTrusting(const std::string& url, std::uint32_t timeoutSeconds, const std::string& caFile,
                               const HttpCancel& cancelled = {}) noexcept;

}  // namespace halvorsk::platform::internal
