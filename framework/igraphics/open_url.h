#pragma once
// Opening a web page in the desktop's browser: only https addresses, handed to xdg-open as its one
// argument through fork and exec (never a shell). The launcher can be replaced for tests.

#include <functional>
#include <string>
#include <string_view>

namespace iplug::igraphics {

// "https://" (scheme in any letter case) followed by a host, and nothing that a command line or a
// terminal could read as more than one address: no spaces, control bytes or backslashes.
bool IsOpenableURL(std::string_view url);

// Starts the opener with url as its only argument; true when it could be started.
using URLLauncher = std::function<bool(const std::string& url)>;

// [any] (a lock of its own) The launcher OpenURLWithDesktop uses; an empty one restores the
// desktop's.
void SetURLLauncher(URLLauncher launcher);

// Checks url and hands it to the launcher.
bool OpenURLWithDesktop(const std::string& url);

// The desktop launcher itself: runs the program named opener (found on PATH) with url as its
// single argument in a detached grandchild, so no zombie is left behind.
bool LaunchDetached(const std::string& opener, const std::string& url);

}  // namespace iplug::igraphics
