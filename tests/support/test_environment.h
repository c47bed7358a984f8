#pragma once
// The environment every test program runs in: a private per-user data folder, so that presets,
// caches and markers written by tests never touch the real user's files, and the update check's
// "off" marker in the maker's folder, so that no test can make it reach the network.

#include <filesystem>

namespace ulvaren::testing {

// The private folder that XDG_DATA_HOME (and HOME) point at for this test program.
const std::filesystem::path& DataFolder();

// The maker's shared folder inside DataFolder(), holding "updates-off".
std::filesystem::path MakerFolder();

// Sets up the environment above; called once by the shared main before any test runs.
void PrepareTestEnvironment();

// Removes the private folder; called once by the shared main after the tests ran.
void RemoveTestEnvironment();

}  // namespace ulvaren::testing
