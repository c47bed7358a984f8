#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "src/platform/http_client_internal.h"
#include "src/updates/update_check.h"
#include "src/updates/update_constants.h"
#include "src/updates/update_worker.h"
#include "tests/platform/http_test_server.h"
#include "tests/updates/update_test_support.h"

namespace halvorsk::updates {
namespace {

using ulvaren::testing::HttpTestServer;

constexpr auto kPatience = std::chrono::seconds(30);
constexpr auto kPollStep = std::chrono::milliseconds(10);

// Variables through which libcurl would carry the request off the loopback to a proxy.
constexpr const char* kProxyVariables[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};

std::string QueryEscape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const unsigned char c : text) {
    if (std::isalnum(c) != 0) {
      escaped += static_cast<char>(c);
    } else {
      escaped += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return escaped;
}

// A plug-in's update check and worker as the plug-in wires them, with the feed address taken from
// HALVORSK_UPDATES_URL and the worker started without a delay: a newer version in the feed that
// the local server serves gets published.
TEST(UpdateEndToEndTest, ANewerVersionInTheServedFeedIsPublished) {
  std::vector<std::unique_ptr<testing::ScopedVariable>> noProxy;
  for (const char* name : kProxyVariables) {
    noProxy.push_back(std::make_unique<testing::ScopedVariable>(name, std::nullopt));
  }
  testing::TemporaryFolder folder;
  HttpTestServer server(folder.Root() / "server");
  ASSERT_TRUE(server.Ready()) << server.Error();

  const std::string feed = R"({"other":{"version":"9.0.0","page":"/x"},"ulvaren":{"version":"0.4.12","page":"/releases/ulvaren-0-4-12"}})";
  const std::string caFile = server.CaFile();
  struct Case {
    const char* name;
    const char* scheme;
    const char* listener;
    bool trustTestCa;  // else the default HTTP function, which trusts the system's store
  };
  const Case kCases[] = {{"https with the test CA", "https", "tls", true},
                         {"plain http through the defaults", "http", "plain", false}};
  for (const Case& c : kCases) {
    const std::string address = std::string(c.scheme) + "://127.0.0.1:" + std::to_string(server.Port(c.listener)) +
                                "/text?body=" + QueryEscape(feed);
    const testing::ScopedVariable feedUrl(kFeedUrlVariable, address);

    UpdateCheck::Options options;
    options.productKey = "ulvaren";
    options.version = "0.4.11";
    options.dataFolder = GetMakerDataFolder((folder.Root() / c.listener).string());
    // Replaced by the variable; should that ever fail, a closed loopback port, never a name lookup.
    options.feedUrl = "https://127.0.0.1:9/updates.json";
    if (c.trustTestCa) {
      options.httpGet = [caFile](const std::string& url) {
        return platform::internal::HttpRequestTrusting(url, kFeedTimeoutSeconds, caFile);
      };
    }
    auto check = std::make_shared<UpdateCheck>(std::move(options));
    ASSERT_EQ(check->Available(), std::nullopt);

    UpdateWorkerTiming timing;
    timing.drawStartJitterMs = [] { return std::int64_t{0}; };
    UpdateWorker worker(0, RunUpdateTask{check}, timing);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (check->ChangeCount() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kPollStep);
    }
    EXPECT_EQ(check->Available(), (AvailableUpdate{"0.4.12", "https://www.halvorsk.example/releases/ulvaren-0-4-12"}))
        << c.name;
    EXPECT_EQ(check->ReadCache().feed, feed) << c.name;
  }
}

}  // namespace
}  // namespace halvorsk::updates
