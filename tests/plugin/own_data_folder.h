#pragma once
// Points XDG_DATA_HOME at a folder of the test's own for the life of the object, with the maker's
// shared folder made and without the "updates-off" marker, so an instance made meanwhile reads
// the update cache the test writes there. The cache's time is the present: no fetch is due.

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "tests/support/test_environment.h"

namespace ulvaren_local {

class OwnDataFolder {
 public:
  OwnDataFolder() : mFolder(ulvaren::testing::DataFolder() / "update-wiring") {
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(Maker());
    setenv("XDG_DATA_HOME", mFolder.c_str(), 1);
  }
  ~OwnDataFolder() {
    setenv("XDG_DATA_HOME", ulvaren::testing::DataFolder().c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
  }
  OwnDataFolder(const OwnDataFolder&) = delete;
  OwnDataFolder& operator=(const OwnDataFolder&) = delete;
  std::filesystem::path Maker() const { return mFolder / "Halvorsk" / "Shared"; }

 private:
  std::filesystem::path mFolder;
};

}  // namespace ulvaren_local
