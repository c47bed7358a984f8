// The instance's update check: made at construction in the maker's shared folder under the
// per-user data folder, for this product and version, and stopped with the instance.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "src/updates/update_cache.h"
#include "tests/plugin/local_ulvaren.h"
#include "tests/plugin/own_data_folder.h"
#include "tests/support/test_environment.h"

namespace ulvaren_local {
namespace {

namespace fs = std::filesystem;

using UlvarenUpdateCheck = LocalUlvaren;

TEST_F(UlvarenUpdateCheck, PublishesANewerVersionFromTheSharedCacheAtConstruction) {
  OwnDataFolder data;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string feed = R"({"ulvaren":{"version":"0.4.12","page":"/ulvaren/0-4-12"}})";
  std::ofstream(data.Maker() / "updates.json") << halvorsk::updates::CacheText({now, feed});

  Make();
  auto* check = plug->GetUpdateCheck();
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->IsEnabled());
  const auto available = check->Available();
  ASSERT_TRUE(available.has_value());
  EXPECT_EQ(available->version, "0.4.12");
  EXPECT_EQ(available->url, "https://www.halvorsk.example/ulvaren/0-4-12");

  // The worker is still in its start delay: releasing the instance stops it at once.
  const auto start = std::chrono::steady_clock::now();
  Destroy();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(UlvarenUpdateCheck, TheMarkerKeepsItOff) {
  // The harness's own data folder holds "updates-off".
  Make();
  EXPECT_FALSE(plug->GetUpdateCheck()->IsEnabled());
  EXPECT_FALSE(plug->GetUpdateCheck()->Available().has_value());
}

}  // namespace
}  // namespace ulvaren_local
