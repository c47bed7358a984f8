#pragma once
// What the update tests share: a maker's folder of their own (without the harness's "updates-off"
// marker, so the check is on), raw file access, feed texts, and a scoped environment variable.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/test_environment.h"

namespace halvorsk::updates::testing {

namespace fs = std::filesystem;

// A fresh folder under the test program's private data folder; removed when the object goes.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (ulvaren::testing::DataFolder() / "updates-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) mRoot = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!mRoot.empty()) fs::remove_all(mRoot, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const fs::path& Root() const { return mRoot; }

 private:
  fs::path mRoot;
};

inline void WriteRaw(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadRaw(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A feed naming one product, "ulvaren", with this version and page.
inline std::string Feed(const std::string& version, const std::string& page = "/releases/ulvaren") {
  return R"({"ulvaren":{"version":")" + version + R"(","page":")" + page + R"("}})";
}

// Sets (or, with nullopt, unsets) a variable for the life of the object, then restores it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : mName(name) {
    if (const char* old = getenv(name)) mOld = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (mOld) {
      setenv(mName, mOld->c_str(), 1);
    } else {
      unsetenv(mName);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* mName;
  std::optional<std::string> mOld;
};

}  // namespace halvorsk::updates::testing
