#include "src/platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "src/platform/http_client_internal.h"
#include "src/platform/http_url.h"

namespace halvorsk::platform {
namespace {

constexpr const char* kUserAgent = "Halvorsk plug-in";
constexpr const char* kAcceptHeader = "Accept: application/json";
constexpr const char* kAllowedProtocols = "http,https";

// A time-out of 0 would mean "wait for ever" to curl; the shortest bound is one second.
constexpr std::uint32_t kMinTimeoutSeconds = 1;
constexpr long long kMillisecondsPerSecond = 1000;
// Connecting (name resolution, TCP, TLS) may take two time-outs, the whole exchange four, so that
// a server that trickles a byte now and then cannot hold the update worker for ever.
constexpr long long kConnectTimeouts = 2;
constexpr long long kTotalTimeouts = 4;
// Below one byte per second for a whole time-out counts as a stall.
constexpr long kStallBytesPerSecond = 1;
// While a request waits on the network, curl gets control back at least this often, so that its
// progress callback sees a cancellation within this time.
constexpr int kCancelPollMs = 50;

// libcurl's global state, set up once for the process and never torn down: a host may have other
// users of libcurl, and the update worker may still run while the module is being unloaded.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct CurlEasyDeleter {
  void operator()(CURL* easy) const noexcept { curl_easy_cleanup(easy); }
};
struct CurlListDeleter {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
struct CurlMultiDeleter {
  void operator()(CURLM* multi) const noexcept { curl_multi_cleanup(multi); }
};

// curl's transfer-progress callback: a non-zero answer aborts the transfer.
int AbortWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
  try {
    return (*static_cast<const HttpCancel*>(user))() ? 1 : 0;
  } catch (...) {
    return 1;
  }
}

// The transfer on a multi handle of its own, woken at least every kCancelPollMs, so that the
// progress callback runs that often however quiet the network is.
CURLcode PerformPolled(CURL* easy) {
  const std::unique_ptr<CURLM, CurlMultiDeleter> multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_FAILED_INIT;
  int running = 1;
  while (running > 0) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running > 0 && curl_multi_poll(multi.get(), nullptr, 0, kCancelPollMs, nullptr) != CURLM_OK) break;
  }
  int queued = 0;
  while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
  }
  curl_multi_remove_handle(multi.get(), easy);
  return result;
}

// Appends a received piece of the body; returning less than it was given makes curl abort.
size_t AppendBody(char* data, size_t size, size_t count, void* user) noexcept {
  auto* body = static_cast<std::string*>(user);
  const size_t bytes = size * count;
  if (bytes > kHttpBodyCapBytes - body->size()) return 0;
  try {
    body->append(data, bytes);
  } catch (...) {
    return 0;
  }
  return bytes;
}

// Plain digits only: an HTTP date, a sign or anything trailing reads as no delay.
std::int32_t ParseRetryAfter(const char* text) noexcept {
  if (text == nullptr || *text == '\0') return 0;
  std::int32_t seconds = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 0;
    seconds = seconds * 10 + (*c - '0');
    if (seconds > kRetryAfterMaxSeconds) return 0;
  }
  return seconds >= kRetryAfterMinSeconds ? seconds : 0;
}

// The first Retry-After header of the final response, as curl received it.
std::int32_t ReadRetryAfter(CURL* easy) noexcept {
  curl_header* header = nullptr;
  if (curl_easy_header(easy, "Retry-After", 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return 0;
  return ParseRetryAfter(header->value);
}

class Options {
 public:
  explicit Options(CURL* easy) : mEasy(easy) {}
  template <typename Value>
  Options& Set(CURLoption option, Value value) {
    mOk = mOk && curl_easy_setopt(mEasy, option, value) == CURLE_OK;
    return *this;
  }
  bool Ok() const { return mOk; }

 private:
  CURL* mEasy;
  bool mOk = true;
};

bool Configure(CURL* easy, CURLU* url, curl_slist* headers, std::string* body, std::uint32_t timeoutSeconds,
               const std::string& caFile, const HttpCancel& cancelled) {
  // 64-bit arithmetic: four times the largest 32-bit time-out in milliseconds still fits.
  const long long seconds = std::max(timeoutSeconds, kMinTimeoutSeconds);
  Options options(easy);
  options.Set(CURLOPT_CURLU, url)
      .Set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols)
      .Set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols)
      .Set(CURLOPT_FOLLOWLOCATION, 0L)
      .Set(CURLOPT_HTTPGET, 1L)
      .Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1))
      .Set(CURLOPT_HTTP09_ALLOWED, 0L)
      .Set(CURLOPT_USERAGENT, kUserAgent)
      .Set(CURLOPT_HTTPHEADER, headers)
      .Set(CURLOPT_HTTP_CONTENT_DECODING, 0L)
      .Set(CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED))
      // No cookie, HSTS or alt-svc file is ever named, so those engines stay off.
      .Set(CURLOPT_HSTS_CTRL, 0L)
      .Set(CURLOPT_NOSIGNAL, 1L)
      .Set(CURLOPT_SSL_VERIFYPEER, 1L)
      .Set(CURLOPT_SSL_VERIFYHOST, 2L)
      .Set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2))
      .Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kConnectTimeouts * seconds * kMillisecondsPerSecond))
      .Set(CURLOPT_TIMEOUT_MS, static_cast<long>(kTotalTimeouts * seconds * kMillisecondsPerSecond))
      .Set(CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond)
      .Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(seconds))
      .Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpBodyCapBytes))
      .Set(CURLOPT_WRITEFUNCTION, &AppendBody)
      .Set(CURLOPT_WRITEDATA, static_cast<void*>(body));
  if (!caFile.empty()) options.Set(CURLOPT_CAINFO, caFile.c_str());
  if (cancelled) {
    options.Set(CURLOPT_NOPROGRESS, 0L)
        .Set(CURLOPT_XFERINFOFUNCTION, &AbortWhenCancelled)
        .Set(CURLOPT_XFERINFODATA, const_cast<void*>(static_cast<const void*>(&cancelled)));
  }
  return options.Ok();
}

HttpResult Perform(const std::string& url, std::uint32_t timeoutSeconds, const std::string& caFile,
                   const HttpCancel& cancelled) noexcept {
  try {
    if (!CurlReady()) return {};
    const internal::CurlUrl parsed = internal::ParseRequestUrl(url);
    if (!parsed) return {};
    const std::unique_ptr<CURL, CurlEasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<curl_slist, CurlListDeleter> headers(curl_slist_append(nullptr, kAcceptHeader));
    if (!easy || !headers) return {};

    std::string body;
    if (!Configure(easy.get(), parsed.get(), headers.get(), &body, timeoutSeconds, caFile, cancelled)) return {};
    if (cancelled && cancelled()) return {};
    if (PerformPolled(easy.get()) != CURLE_OK) return {};

    long status = 0;
    if (curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) return {};
    // An HTTP status has three digits; anything else is no response at all.
    if (status < 100 || status > 999) return {};

    HttpResult result;
    result.status = static_cast<std::int32_t>(status);
    result.retryAfter = ReadRetryAfter(easy.get());
    result.body = std::move(body);
    return result;
  } catch (...) {
    return {};
  }
}

}  // namespace

HttpResult HttpRequest(const std::string& url, std::uint32_t timeoutSeconds, const HttpCancel& cancelled) noexcept {
  return Perform(url, timeoutSeconds, std::string(), cancelled);
}

HttpResult HttpGet(const std::string& url, std::uint32_t timeoutSeconds, const HttpCancel& cancelled) noexcept {
  return HttpRequest(url, timeoutSeconds, cancelled);
}

namespace internal {

HttpResult HttpRequestTrusting(const std::string& url, std::uint32_t timeoutSeconds, const std::string& caFile,
                               const HttpCancel& cancelled) noexcept {
  return Perform(url, timeoutSeconds, caFile, cancelled);
}

}  // namespace internal
}  // namespace halvorsk::platform
