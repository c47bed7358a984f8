/*
 * Opens an https address in the desktop's browser, or through a launcher that can be swapped in.
 * OpenURLWithDesktop first checks the address with IsOpenableURL, then copies the launcher under
 * the mutex and calls it without holding the lock. When no launcher is set, it calls
 * LaunchDetached with xdg-open. LaunchDetached finds the program on PATH before it forks. The
 * forked child forks again and exits at once, so the caller only waits for that short-lived child
 * while the grandchild execs the opener in its own session.
 */
#include "framework/igraphics/open_url.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace iplug::igraphics {
namespace {

constexpr std::string_view kScheme = "https://";
constexpr const char* kDesktopOpener = "xdg-open";

std::mutex gLauncherMutex;  // tests swap the launcher while editors may be open
URLLauncher gLauncher;

// The program's full path from PATH, resolved before fork so the child only calls exec.
std::string FindOnPath(const std::string& program) {
  // A name with a slash is used as the path itself, not searched for, and is returned only if it
  // can be executed.
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    // Empty PATH entries are skipped, so "/usr/bin::/bin" tries only /usr/bin and /bin.
    if (!dir.empty()) {
      const std::string candidate = std::string(dir) + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return {};
}

}  // namespace

bool IsOpenableURL(std::string_view url) {
  if (url.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  const char first = url[kScheme.size()];
  if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F || c == '\\' || c == '"' || c == '\'' || c == '`') return false;
  return true;
}

void SetURLLauncher(URLLauncher launcher) {
  std::lock_guard lock(gLauncherMutex);
  gLauncher = std::move(launcher);
}

bool OpenURLWithDesktop(const std::string& url) {
  if (!IsOpenableURL(url)) return false;
  URLLauncher launcher;
  {
    std::lock_guard lock(gLauncherMutex);
    // Copying the launcher lets it run outside the lock, so SetURLLauncher can replace it while a
    // call is in flight.
    launcher = gLauncher;
  }
  return launcher ? launcher(url) : LaunchDetached(kDesktopOpener, url);
}

bool LaunchDetached(const std::string& opener, const std::string& url) {
  const std::string program = FindOnPath(opener);
  if (program.empty()) return false;
  // execv takes mutable NUL-terminated strings, so both arguments are copied into buffers; arg0 is
  // the name as given, not the resolved path.
  std::vector<char> arg0(opener.begin(), opener.end());
  arg0.push_back('\0');
  std::vector<char> arg1(url.begin(), url.end());
  arg1.push_back('\0');
  char* const argv[] = {arg0.data(), arg1.data(), nullptr};

  // Only async-signal-safe calls between fork and exec: the host process has other threads.
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t grandchild = ::fork();
    if (grandchild < 0) ::_exit(1);
    if (grandchild > 0) ::_exit(0);  // the grandchild is adopted by init
    ::setsid();
    const int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
    }
    ::close_range(3, ~0U, 0);  // none of the host's files reach the browser
    ::execv(program.c_str(), argv);
    ::_exit(127);
  }
  int status = 0;
  // A wait interrupted by a signal is retried, so the status read below belongs to the child.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // True only when the middle child exited with 0, that is, once the grandchild was forked;
  // whether execv later succeeds is not reported.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace iplug::igraphics
