// OpenURL: only https addresses, handed over as one argument without a shell. The real launcher
// runs here only against a fake opener on a private PATH, so no browser ever starts.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/igraphics/open_url.h"
#include "tests/igraphics/graphics_fixture.h"
#include "tests/igraphics/launched_urls.h"
#include "tests/support/test_environment.h"

namespace iplug::igraphics::test {
namespace {

TEST(OpenURL, OnlyHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case kCases[] = {
      {"https://halvorsk.example/ulvaren/0.5.0", true},
      {"HTTPS://halvorsk.example/", true},
      {"https://halvorsk.example/a?b=c&d=e#f", true},
      {"http://halvorsk.example/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://host/a b", false},
      {"https://host/\n--new-window", false},
      {"https://host/'$(touch x)'", false},
      {" https://host/", false},
      {"", false},
  };
  for (const auto& c : kCases) {
    HeadlessEditor e;
    LaunchedURLs().clear();
    EXPECT_EQ(e.g.OpenURL(c.url), c.opened) << c.url;
    EXPECT_EQ(LaunchedURLs(), c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
  }
  HeadlessEditor e;
  EXPECT_FALSE(e.g.OpenURL(nullptr));
}

std::string ReadWhenWritten(const std::filesystem::path& path) {
  // The opener runs in a detached grandchild: wait for its output, at most five seconds.
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find("end\n") != std::string::npos) return text.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

TEST(OpenURL, TheLauncherPassesTheAddressAsOneArgumentWithoutAShell) {
  const std::filesystem::path dir = ulvaren::testing::DataFolder() / "fake-opener";
  std::filesystem::create_directories(dir);
  const std::filesystem::path out = dir / "args.txt";
  {
    std::ofstream script(dir / "fake-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" end > '" << out.string() << "'\n";
  }
  std::filesystem::permissions(dir / "fake-open", std::filesystem::perms::owner_all);

  // Shell syntax inside an address stays text (the address is not checked on this path).
  const std::string url = "https://host/a;touch " + (dir / "pwned").string() + "&b=$(id)";
  ASSERT_TRUE(LaunchDetached((dir / "fake-open").string(), url));
  EXPECT_EQ(ReadWhenWritten(out), "1\n" + url + "\nend\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(LaunchDetached((dir / "no-such-opener").string(), url));
}

}  // namespace
}  // namespace iplug::igraphics::test
