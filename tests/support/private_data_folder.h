#pragma once
// A per-user data folder of one test's own, inside the test program's private one: made fresh,
// holding the update check's "off" marker, with XDG_DATA_HOME pointed at it until it goes. The
// plug-in's presets then live in <Root()>/Ulvaren/Presets.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/test_environment.h"

namespace ulvaren::testing {

class PrivateDataFolder {
 public:
  explicit PrivateDataFolder(const std::string& prefix = "data") {
    namespace fs = std::filesystem;
    const fs::path& shared = DataFolder();
    std::string pattern = (shared / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a data folder in " << shared;
      return;
    }
    mRoot = pattern;
    const fs::path marker = MakerFolder() / "updates-off";
    fs::create_directories(mRoot / fs::relative(marker.parent_path(), shared));
    fs::copy_file(marker, mRoot / fs::relative(marker, shared));
    setenv("XDG_DATA_HOME", mRoot.c_str(), 1);
  }
  ~PrivateDataFolder() {
    setenv("XDG_DATA_HOME", DataFolder().c_str(), 1);
    std::error_code ignored;
    if (!mRoot.empty()) std::filesystem::remove_all(mRoot, ignored);
  }
  PrivateDataFolder(const PrivateDataFolder&) = delete;
  PrivateDataFolder& operator=(const PrivateDataFolder&) = delete;

  const std::filesystem::path& Root() const { return mRoot; }
  std::filesystem::path PresetsFolder() const { return mRoot / "Ulvaren" / "Presets"; }

 private:
  std::filesystem::path mRoot;
};

}  // namespace ulvaren::testing
