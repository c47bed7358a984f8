/*
 * Sets up and tears down one private data folder for a test program and exposes its path. The path
 * lives in a function-local static, which stays empty until PrepareTestEnvironment runs.
 */
#include "tests/support/test_environment.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ulvaren::testing {
namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

const std::filesystem::path& DataFolder() { return Folder(); }

std::filesystem::path MakerFolder() { return Folder() / "Halvorsk" / "Shared"; }

void PrepareTestEnvironment() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ulvaren-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create the test data folder");
  // Every later DataFolder or MakerFolder call reads this stored path.
  Folder() = pattern;

  setenv("XDG_DATA_HOME", pattern.c_str(), 1);
  // HOME points at the same folder, so code that goes through the home folder also stays inside
  // it.
  setenv("HOME", pattern.c_str(), 1);
  // Should anything still try to check, it meets a closed loopback port, never a name server.
  setenv("HALVORSK_UPDATES_URL", "https://127.0.0.1:9/updates.json", 1);

  std::filesystem::create_directories(MakerFolder());
  // Creates the updates-off marker that PrivateDataFolder copies into each per-test folder.
  std::ofstream(MakerFolder() / "updates-off") << "tests never check for updates\n";
}

void RemoveTestEnvironment() {
  std::error_code ignored;
  // Skipped when preparation never ran; removal errors are ignored.
  if (!Folder().empty()) std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace ulvaren::testing
