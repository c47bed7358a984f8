/*
 * Runs the HTTP client against a local HttpTestServer started once for the suite, which listens as
 * "tls", "plain", "stranger", "wrongname" and "mute" and keeps counters that are read through
 * /stats. Requests go through internal::HttpRequestTrusting with the server's CA file, so both
 * schemes reach the loopback. The tests cover status and body as received, the body cap,
 * Retry-After parsing, the exact request headers, certificate and connection failures, time-outs,
 * and URL checks. ProxyTrap together with the connection counter shows whether a URL was refused
 * before any connection was made. A failed exchange is expected as status 0 with an empty body and
 * no Retry-After.
 */
#include "src/platform/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "src/platform/http_client_internal.h"
#include "tests/platform/http_test_server.h"
#include "tests/support/test_environment.h"

namespace halvorsk::platform {
namespace {

using ulvaren::testing::HttpTestServer;

// Generous for a server on the same machine; the time-out tests choose their own.
constexpr std::uint32_t kTimeoutSeconds = 5;

// Variables through which libcurl would take its requests to a proxy, and exempt hosts from it.
constexpr const char* kProxyVariables[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
// Clearing these too means no earlier setting can exempt a host from the trap.
constexpr const char* kNoProxyVariables[] = {"no_proxy", "NO_PROXY"};

// unsetenv of an absent variable is harmless, so clearing needs no check first.
void ClearProxySettings() {
  for (const char* name : kProxyVariables) unsetenv(name);
  for (const char* name : kNoProxyVariables) unsetenv(name);
}

// The body that the server's /reply sends: every byte value in turn.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 256);
  return bytes;
}

// Percent-encodes every byte except letters, digits, "-" and ".". For example "+5" becomes "%2B5",
// so the server receives a plus sign rather than a space, and "Wed, 21" becomes "Wed%2C%2021".
std::string QueryEscape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // Taking each byte as unsigned char keeps high bytes non-negative, for isalnum and for the
  // nibble lookup.
  for (const unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '.') {
      escaped += static_cast<char>(c);
    } else {
      escaped += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return escaped;
}

std::string Repeat(const std::string& piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// A loopback port with nothing listening: bound once by the system's choice, then let go.
int ClosedPort() {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  close(sock);
  return ntohs(address.sin_port);
}

// Any failure must come back as status 0 with an empty body and a Retry-After of 0.
void ExpectFailed(const HttpResult& result, const std::string& what) {
  EXPECT_EQ(result.status, 0) << what;
  EXPECT_EQ(result.body.size(), 0u) << what;
  EXPECT_EQ(result.retryAfter, 0) << what;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // One server serves the whole suite. Proxy variables are cleared before any request so that none
  // leaves the loopback.
  static void SetUpTestSuite() {
    // The machine's proxy settings would carry the requests off the loopback.
    ClearProxySettings();
    sServer = std::make_unique<HttpTestServer>(ulvaren::testing::DataFolder() / "http-test-server");
  }
  static void TearDownTestSuite() { sServer.reset(); }
  // Each test stops at once with the server's own error if it did not start.
  void SetUp() override { ASSERT_TRUE(sServer->Ready()) << sServer->Error(); }

  static std::string Url(const std::string& scheme, const std::string& listener, const std::string& target,
                         const std::string& host = "127.0.0.1") {
    // Each listener has its own port, which the server reports by name.
    return scheme + "://" + host + ":" + std::to_string(sServer->Port(listener)) + target;
  }
  static std::string Https(const std::string& target) { return Url("https", "tls", target); }
  static std::string Http(const std::string& target) { return Url("http", "plain", target); }

  // Trusts only the test server's CA file, unlike the public calls, which use the system store.
  static HttpResult Get(const std::string& url, std::uint32_t timeoutSeconds = kTimeoutSeconds) {
    return internal::HttpRequestTrusting(url, timeoutSeconds, sServer->CaFile());
  }

  // One of the server's counters; reading them is itself one connection.
  static int Counter(const std::string& name) {
    // Goes over plain http through the public HttpGet, which needs no trust store. The body is
    // read as whitespace-separated "name=value" words.
    std::istringstream words(HttpGet(Http("/stats"), kTimeoutSeconds).body);
    std::string word;
    while (words >> word) {
      // A word matches only when it starts with the name followed by "=", so one counter name
      // cannot match a longer one.
      if (word.rfind(name + "=", 0) == 0) return std::stoi(word.substr(name.size() + 1));
    }
    ADD_FAILURE() << "no counter " << name;
    return -1;
  }

  static std::unique_ptr<HttpTestServer> sServer;
};

std::unique_ptr<HttpTestServer> HttpClientTest::sServer;

// While it lives, every request that gets past the URL check goes to the plain listener as a proxy
// request, whatever its host: nothing can reach a name server, and the server counts it.
class ProxyTrap {
 public:
  explicit ProxyTrap(int port) {
    const std::string proxy = "http://127.0.0.1:" + std::to_string(port);
    for (const char* name : kProxyVariables) setenv(name, proxy.c_str(), 1);
  }
  ~ProxyTrap() { ClearProxySettings(); }
};

TEST_F(HttpClientTest, CompletedExchangesGiveTheirStatusAndBodyAsReceived) {
  struct Case {
    std::string url;
    std::int32_t status;
    std::string body;
    std::uint32_t timeoutSeconds = kTimeoutSeconds;
  };
  const std::string json = R"({"version":"1.2.3"})";
  // The 302 comes back as received, not followed. 65536 bytes is the largest accepted body, with
  // or without chunking. Time-outs of the largest uint32 value and of 0 must both still complete.
  const std::vector<Case> cases = {
      {Https("/json"), 200, json},
      {Url("https", "tls", "/json", "localhost"), 200, json},
      {Http("/json"), 200, json},
      {Https("/reply?status=404&size=9"), 404, Pattern(9)},
      {Https("/reply?status=503&size=300"), 503, Pattern(300)},
      {Https("/reply?status=204&size=0"), 204, ""},
      {Https("/redirect"), 302, "moved"},
      {Https("/reply?size=65536"), 200, Pattern(65536)},
      {Https("/reply?size=65536&chunked=1"), 200, Pattern(65536)},
      {Http("/reply?size=65536&chunked=1"), 200, Pattern(65536)},
      // Declared as compressed, yet the bytes come back untouched.
      {Https("/reply?size=256&encoding=gzip"), 200, Pattern(256)},
      {Https("/json"), 200, json, std::numeric_limits<std::uint32_t>::max()},
      {Https("/json"), 200, json, 0},
  };
  for (const Case& c : cases) {
    const HttpResult result = Get(c.url, c.timeoutSeconds);
    EXPECT_EQ(result.status, c.status) << c.url;
    EXPECT_EQ(result.body.size(), c.body.size()) << c.url;
    EXPECT_TRUE(result.body == c.body) << c.url;
    EXPECT_EQ(result.retryAfter, 0) << c.url;
  }
  // The redirect's destination counter must stay at zero.
  EXPECT_EQ(Counter("redirect_target_hits"), 0) << "a redirect was followed";
}

TEST_F(HttpClientTest, PublicCallsUseTheSystemTrustStore) {
  const HttpResult plain = HttpGet(Http("/json"), kTimeoutSeconds);
  EXPECT_EQ(plain.status, 200);
  EXPECT_EQ(plain.body, R"({"version":"1.2.3"})");
  EXPECT_EQ(HttpRequest(Http("/redirect"), kTimeoutSeconds).status, 302);
  // The test CA is in no system store, so its server is not to be trusted.
  ExpectFailed(HttpGet(Https("/json"), kTimeoutSeconds), "HttpGet with the test CA");
  ExpectFailed(HttpRequest(Https("/json"), kTimeoutSeconds), "HttpRequest with the test CA");
}

TEST_F(HttpClientTest, BodiesPastTheCapFailWhole) {
  // One byte past 65536 fails the whole exchange, whether the length is declared or chunked.
  const std::string cases[] = {
      "/reply?size=65537",
      "/reply?size=65537&chunked=1",
      "/reply?size=1000000&chunked=1",
      // A failed exchange reports no Retry-After either.
      "/reply?status=503&size=65537&retry=120",
      "/reply?status=503&size=65537&chunked=1&retry=120",
  };
  for (const std::string& target : cases) {
    ExpectFailed(Get(Https(target)), target);
    ExpectFailed(Get(Http(target)), "plain " + target);
  }
}

TEST_F(HttpClientTest, RetryAfterIsKeptOnlyAsPlainSecondsFromOneToAnHour) {
  struct Case {
    const char* header;
    std::int32_t retryAfter;
  };
  // Accepted values are plain decimal digits between 1 and 3600, leading zeros allowed. 4294967416
  // is 2^32 + 120, so a 32-bit wraparound would have read it as 120. Dates, signs, fractions and
  // trailing text give 0.
  const Case cases[] = {
      {"120", 120},  {"1", 1},       {"3600", 3600},  {"0120", 120},
      {"0", 0},      {"3601", 0},    {"4294967416", 0}, {"99999999999999999999", 0},
      {"Wed, 21 Oct 2015 07:28:00 GMT", 0},
      {"abc", 0},    {"-5", 0},      {"+5", 0},       {"12abc", 0},
      {"1.5", 0},    {"", 0},
  };
  for (const Case& c : cases) {
    const HttpResult result = Get(Https("/reply?status=503&size=4&retry=" + QueryEscape(c.header)));
    EXPECT_EQ(result.status, 503) << c.header;
    EXPECT_EQ(result.body, Pattern(4)) << c.header;
    EXPECT_EQ(result.retryAfter, c.retryAfter) << '"' << c.header << '"';
  }
  // A 429 carries Retry-After as well, and a reply without the header gives 0.
  EXPECT_EQ(Get(Https("/reply?status=429&retry=60")).retryAfter, 60);
  EXPECT_EQ(Get(Https("/reply?size=4")).retryAfter, 0);
}

TEST_F(HttpClientTest, RequestCarriesExactlyTheUserAgentAndAccept) {
  for (const std::string listener : {"tls", "plain"}) {
    const std::string scheme = listener == "tls" ? "https" : "http";
    // A cookie the server sets is neither kept nor sent back.
    ASSERT_EQ(Get(Url(scheme, listener, "/set-cookie")).status, 200);
    const HttpResult echo = Get(Url(scheme, listener, "/echo"));
    ASSERT_EQ(echo.status, 200) << listener;

    std::multiset<std::string> lines;
    std::istringstream text(echo.body);
    // The echo body has one request header per line; a multiset also catches a header sent twice.
    for (std::string line; std::getline(text, line);) lines.insert(line);
    const std::multiset<std::string> expected = {
        "Host: 127.0.0.1:" + std::to_string(sServer->Port(listener)),
        "User-Agent: Halvorsk plug-in",
        "Accept: application/json",
    };
    // Exactly three headers: any cookie, Accept-Encoding or other header added by the client would
    // fail the comparison.
    EXPECT_EQ(lines, expected) << listener;
  }
}

TEST_F(HttpClientTest, UntrustedOrUnreachablePeersGiveStatusZero) {
  struct Case {
    const char* what;
    std::string url;
  };
  const Case cases[] = {
      {"certificate from an unknown CA", Url("https", "stranger", "/json")},
      {"certificate for another name", Url("https", "wrongname", "/json")},
      {"certificate for another name, reached as localhost", Url("https", "wrongname", "/json", "localhost")},
      {"https to a server without TLS", Url("https", "plain", "/json")},
      {"http to a server that expects TLS", Url("http", "tls", "/json")},
      {"refused connection", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/json"},
  };
  for (const Case& c : cases) ExpectFailed(Get(c.url), c.what);
}

TEST_F(HttpClientTest, SilentAndTricklingServersAreCutOffByTheTimeOuts) {
  struct Case {
    const char* what;
    std::string url;
    std::uint32_t timeoutSeconds;
    std::int32_t status;
    double maxSeconds;  // the promised bound with room for a loaded machine, yet short of 4T
  };
  const Case cases[] = {
      {"no TLS handshake (connect bound 2T)", Url("https", "mute", "/json"), 2, 0, 6.5},
      {"no answer to the request (stall bound T)", Url("http", "mute", "/json"), 2, 0, 5},
      {"no answer after the handshake", Https("/stall"), 2, 0, 5},
      {"a time-out of 0 counts as 1 s", Https("/stall"), 0, 0, 3.5},
      {"10 bytes a second for 100 s (total bound 4T)", Https("/trickle?size=1000"), 1, 0, 9},
      {"10 bytes a second for 1.5 s is slow, not stalled", Https("/trickle?size=15"), 1, 200, 9},
  };
  for (const Case& c : cases) {
    // A steady clock times the call, so changes to wall-clock time cannot affect the bound.
    const auto start = std::chrono::steady_clock::now();
    const HttpResult result = Get(c.url, c.timeoutSeconds);
    // The elapsed time is measured in seconds as a double, to compare with maxSeconds.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_LT(elapsed.count(), c.maxSeconds) << c.what;
    // A cut-off exchange must also have an empty body and no Retry-After.
    if (c.status == 0) ExpectFailed(result, c.what);
  }
}

TEST_F(HttpClientTest, UrlsAreCheckedBeforeAnyConnection) {
  struct Case {
    const char* what;
    std::string url;
    bool accepted;
  };
  // An IPv4 literal with a port, so an accepted URL would need no name lookup even without the
  // trap.
  const std::string plain = "127.0.0.1:" + std::to_string(sServer->Port("plain"));
  const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E: four UTF-8 bytes, two UTF-16 units
  // Path length is counted in UTF-16 units, not bytes. "/any/" plus 1021 clefs is 5 + 2042 = 2047
  // units in 5 + 4084 = 4089 bytes; one more "a" makes 2048, which is refused. The host limit is
  // 255 characters. Path and query together are limited to 2047.
  const Case cases[] = {
      {"empty", "", false},
      {"file scheme", "file:///etc/hostname", false},
      {"ftp scheme", "ftp://" + plain + "/json", false},
      {"no scheme", plain + "/json", false},
      {"no scheme, a name first", "localhost:" + std::to_string(sServer->Port("plain")) + "/json", false},
      {"scheme-relative", "//" + plain + "/json", false},
      {"user and password", "https://user:secret@" + plain + "/json", false},
      {"user", "http://user@" + plain + "/json", false},
      {"empty host", "https:///json", false},
      {"empty host with port", "http://:80/json", false},
      {"invalid UTF-8", "http://" + plain + "/any/\xFF", false},
      {"overlong UTF-8", "http://" + plain + "/any/\xC0\xAF", false},
      {"UTF-8 surrogate", "http://" + plain + "/any/\xED\xA0\x80", false},
      {"truncated UTF-8", "http://" + plain + "/any/\xE2\x82", false},
      {"NUL inside", std::string("http://") + plain + std::string("/json\0/x", 8), false},
      {"host of 255", "http://" + std::string(255, 'a') + "/any/", true},
      {"host of 256", "http://" + std::string(255, 'a') + "b/any/", false},
      {"path of 2047", "http://" + plain + "/any/" + std::string(2042, 'a'), true},
      {"path of 2048", "http://" + plain + "/any/" + std::string(2043, 'a'), false},
      {"path of 2047 units in 4089 bytes", "http://" + plain + "/any/" + Repeat(clef, 1021), true},
      {"path of 2048 units in 1027 code points", "http://" + plain + "/any/" + Repeat(clef, 1021) + "a", false},
      {"path and query of 2047", "http://" + plain + "/any/?" + std::string(2041, 'q'), true},
      {"path and query of 2048", "http://" + plain + "/any/?" + std::string(2042, 'q'), false},
  };
  for (const Case& c : cases) {
    // The before-read's own connection is already in the count it returns.
    const int before = Counter("connections");
    HttpResult result;
    {
      // The trap makes an accepted URL reach the plain listener even when its host cannot be
      // resolved, such as the 255-letter name.
      ProxyTrap trap(sServer->Port("plain"));
      result = Get(c.url);
    }
    // One is subtracted for the after-read's own connection, so "made" counts only what Get
    // opened.
    const int made = Counter("connections") - before - 1;
    if (c.accepted) {
      EXPECT_EQ(result.status, 200) << c.what;
      EXPECT_EQ(result.body.rfind("proxied http://", 0), 0u) << c.what;
      EXPECT_EQ(made, 1) << c.what;
    } else {
      ExpectFailed(result, c.what);
      EXPECT_EQ(made, 0) << c.what << ": a connection was made";
    }
  }
}

TEST_F(HttpClientTest, CallsOnSeveralThreadsShareNothing) {
  constexpr int kThreads = 8;
  std::vector<HttpResult> results(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&results, i] {
      // Each thread asks for its own size, and odd indices use chunked transfer, so any mixing of
      // bodies or state between calls shows as a wrong length or content.
      results[i] = Get(Https("/reply?size=" + std::to_string(60000 + i) + (i % 2 ? "&chunked=1" : "")));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i].status, 200) << i;
    EXPECT_TRUE(results[i].body == Pattern(60000 + i)) << i;
  }
}

}  // namespace
}  // namespace halvorsk::platform
