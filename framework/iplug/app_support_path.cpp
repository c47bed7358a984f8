#include "framework/iplug/app_support_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace iplug {
namespace {

// The per-user data folder below the home folder, as the XDG base directories define it.
constexpr const char* kLocalShare = "/.local/share";
// Buffer for one password entry when the system gives no size hint; doubled while too small.
constexpr long kPasswdBufferStart = 16384;
constexpr long kPasswdBufferMax = 1 << 20;

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string PasswdHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0) size = kPasswdBufferStart;
  while (size <= kPasswdBufferMax) {
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry{};
    passwd* result = nullptr;
    const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result);
    if (error == ERANGE) {
      size *= 2;
      continue;
    }
    if (error != 0 || result == nullptr || result->pw_dir == nullptr) return {};
    return result->pw_dir;
  }
  return {};
}

}  // namespace

std::string ChooseAppSupportPath(const char* xdgDataHome, const char* home, const char* passwdHome) {
  if (IsAbsolute(xdgDataHome)) return WithoutTrailingSlashes(xdgDataHome);
  const char* base = IsAbsolute(home) ? home : (IsAbsolute(passwdHome) ? passwdHome : nullptr);
  if (base == nullptr) return {};
  const std::string folder = WithoutTrailingSlashes(base);
  return (folder == "/" ? std::string() : folder) + kLocalShare;
}

void AppSupportPath(WDL_String& path) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // The password database is asked only when the environment gives no absolute folder.
  const std::string passwd = (IsAbsolute(xdg) || IsAbsolute(home)) ? std::string() : PasswdHome();
  path.Set(ChooseAppSupportPath(xdg, home, passwd.c_str()).c_str());
}

}  // namespace iplug
