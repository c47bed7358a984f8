/*
 * Checks how the application data folder is picked from XDG_DATA_HOME, HOME and the
 * password-database home: first ChooseAppSupportPath on a table of inputs, then AppSupportPath
 * against the real environment.
 */
#include "framework/iplug/app_support_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_environment.h"

namespace iplug {
namespace {

TEST(AppSupportPath, RuleTable) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* passwd;
    const char* expected;
  };
  // Each source counts only when it is absolute, and a trailing slash is dropped. The first that
  // counts wins, with HOME and the passwd home gaining /.local/share. With none, the result is the
  // empty string, as in the last three rows.
  const Case kCases[] = {
      {"/data/xdg", "/home/ann", "/home/pw", "/data/xdg"},
      {"/data/xdg/", "/home/ann", "/home/pw", "/data/xdg"},
      {"relative/xdg", "/home/ann", "/home/pw", "/home/ann/.local/share"},
      {"", "/home/ann", "/home/pw", "/home/ann/.local/share"},
      {nullptr, "/home/ann/", "/home/pw", "/home/ann/.local/share"},
      {nullptr, "/", "/home/pw", "/.local/share"},
      {nullptr, "home/ann", "/home/pw", "/home/pw/.local/share"},
      {nullptr, "", "/home/pw", "/home/pw/.local/share"},
      {nullptr, nullptr, "/home/pw", "/home/pw/.local/share"},
      {nullptr, nullptr, "pw", ""},
      {"", "", "", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.xdg ? c.xdg : "(unset)") << " | " << (c.home ? c.home : "(unset)") << " | "
                                    << (c.passwd ? c.passwd : "(none)"));
    EXPECT_EQ(ChooseAppSupportPath(c.xdg, c.home, c.passwd), c.expected);
  }
}

TEST(AppSupportPath, ReadsTheEnvironment) {
  WDL_String path;
  AppSupportPath(path);  // the test harness points XDG_DATA_HOME at its private folder
  EXPECT_EQ(std::string(path.Get()), ulvaren::testing::DataFolder().string());

  // Making XDG_DATA_HOME relative leaves HOME to decide, the same fallback as the table's third
  // row.
  const std::string saved = std::getenv("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", "not/absolute", 1);
  setenv("HOME", "/nonexistent-home", 1);
  AppSupportPath(path);
  EXPECT_STREQ(path.Get(), "/nonexistent-home/.local/share");
  setenv("XDG_DATA_HOME", saved.c_str(), 1);
  setenv("HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace iplug
