// Every graphics test runs with a launcher that records addresses instead of starting a browser.

#include <gtest/gtest.h>

#include "framework/igraphics/open_url.h"
#include "tests/igraphics/launched_urls.h"

namespace iplug::igraphics::test {

std::vector<std::string>& LaunchedURLs() {
  static std::vector<std::string> urls;
  return urls;
}

namespace {

class NoBrowserEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    SetURLLauncher([](const std::string& url) {
      LaunchedURLs().push_back(url);
      return true;
    });
  }
};

const auto* const kNoBrowser = ::testing::AddGlobalTestEnvironment(new NoBrowserEnvironment);

}  // namespace
}  // namespace iplug::igraphics::test
