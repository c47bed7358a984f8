/*
 * Picks the bundle to load when none is named. The user's installed copy under the home folder
 * wins over the build-tree copy, and if neither is a directory it fails with a message naming each
 * place it looked.
 */
#include "tools/render/default_bundle.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tools/tool_failure.h"

namespace ulvaren::tools {

namespace {

std::filesystem::path HomeFolder() {
  // A non-empty HOME wins, and the password entry is the fallback. An empty path means no
  // installed location is checked at all.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path FindDefaultBundle(const std::filesystem::path& buildBundle) {
  std::error_code ec;
  const std::filesystem::path home = HomeFolder();
  const std::filesystem::path installed = home.empty() ? std::filesystem::path() : home / ".vst3" / kDefaultBundleName;
  if (!installed.empty() && std::filesystem::is_directory(installed, ec)) return installed;
  if (!buildBundle.empty() && std::filesystem::is_directory(buildBundle, ec)) return buildBundle;

  std::string message = std::string("no ") + kDefaultBundleName + " found: not installed";
  if (!installed.empty()) message += " at " + installed.string();
  message += buildBundle.empty() ? " and none built with this tool" : ", nor built at " + buildBundle.string();
  FailInput(message + " (pass --plugin PATH.vst3)");
}

}  // namespace ulvaren::tools
