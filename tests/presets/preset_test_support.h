#pragma once
// A fresh presets folder per test inside the test program's private data folder, and raw file
// access that bypasses the store, so that what the store wrote or must read is stated in bytes.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/test_environment.h"

namespace presets_test {

namespace fs = std::filesystem;

inline void WriteRaw(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadRaw(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A preset file as the writer lays it out, written without the store.
inline std::string PresetText(const std::string& name, const std::string& base64State) {
  return "Ulvaren preset 1\nname=" + name + "\nstate=" + base64State + "\n";
}

class PresetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (ulvaren::testing::DataFolder() / "presets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    mRoot = pattern;
    mFolder = mRoot / "Ulvaren" / "Presets";
    fs::create_directories(mFolder);
  }
  void TearDown() override { fs::remove_all(mRoot); }

  fs::path mRoot;
  fs::path mFolder;
};

}  // namespace presets_test
