#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <iostream>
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

// The local test server, reached with no proxy variable set (libcurl would carry the request off
// the loopback to a proxy).
class UpdateEndToEndTest : public ::testing::Test {
 protected:
  UpdateEndToEndTest() {
    for (const char* name : kProxyVariables) {
      noProxy.push_back(std::make_unique<testing::ScopedVariable>(name, std::nullopt));
    }
  }

  // The plug-in's options, with a data folder of the listener's own.
  UpdateCheck::Options PluginOptions(const char* listener) const {
    UpdateCheck::Options options;
    options.productKey = "ulvaren";
    options.version = "0.4.11";
    options.dataFolder = GetMakerDataFolder((folder.Root() / listener).string());
    // Replaced by the variable; should that ever fail, a closed loopback port, never a name lookup.
    options.feedUrl = "https://127.0.0.1:9/updates.json";
    return options;
  }

  std::vector<std::unique_ptr<testing::ScopedVariable>> noProxy;
  testing::TemporaryFolder folder;
  HttpTestServer server{folder.Root() / "server"};
};

// A plug-in's update check and worker as the plug-in wires them, with the feed address taken from
// HALVORSK_UPDATES_URL and the worker started without a delay: a newer version in the feed that
// the local server serves gets published.
TEST_F(UpdateEndToEndTest, ANewerVersionInTheServedFeedIsPublished) {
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

    UpdateCheck::Options options = PluginOptions(c.listener);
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

// Releasing an instance must not wait for the network: the worker's stop ends a running fetch,
// whether the server trickles (a body that would take 30 s) or never answers at all, and the
// stopped run publishes nothing.
TEST_F(UpdateEndToEndTest, StoppingTheWorkerEndsARunningFetchAtOnce) {
  ASSERT_TRUE(server.Ready()) << server.Error();
  const std::string caFile = server.CaFile();
  struct Case {
    const char* name;
    const char* scheme;
    const char* listener;
    const char* path;
    bool trustTestCa;  // else the default HTTP function
  };
  const Case kCases[] = {
      {"https trickling 300 bytes at 10 a second", "https", "tls", "/trickle?size=300", true},
      {"http trickling through the defaults", "http", "plain", "/trickle?size=300", false},
      {"https to a server that never answers", "https", "mute", "/updates.json", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string address =
        std::string(c.scheme) + "://127.0.0.1:" + std::to_string(server.Port(c.listener)) + c.path;
    const testing::ScopedVariable feedUrl(kFeedUrlVariable, address);
    UpdateCheck::Options options = PluginOptions(c.listener);
    auto started = std::make_shared<std::atomic<bool>>(false);
    // The test CA's fetch ends, as the default one does, with the check's stop request.
    auto made = std::make_shared<const UpdateCheck*>(nullptr);
    if (c.trustTestCa) {
      options.httpGet = [started, made, caFile](const std::string& url) {
        started->store(true);
        return platform::internal::HttpRequestTrusting(url, kFeedTimeoutSeconds, caFile,
                                                       [made] { return (*made)->StopRequested(); });
      };
    } else {
      options.mayCheck = [started] {  // asked right before the default fetch
        started->store(true);
        return true;
      };
    }
    auto check = std::make_shared<UpdateCheck>(std::move(options));
    *made = check.get();
    const std::int32_t changes = check->ChangeCount();

    UpdateWorkerTiming timing;
    timing.drawStartJitterMs = [] { return std::int64_t{0}; };
    std::unique_ptr<UpdateWorker> worker = StartUpdateWorker(check, 0, timing);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!started->load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kPollStep);
    ASSERT_TRUE(started->load());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well into the transfer

    const auto before = std::chrono::steady_clock::now();
    worker.reset();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::seconds(5));
    std::cout << "  " << c.name << ": stopped in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
    EXPECT_EQ(check->ChangeCount(), changes);
    EXPECT_EQ(check->Available(), std::nullopt);
  }
}

}  // namespace
}  // namespace halvorsk::updates
