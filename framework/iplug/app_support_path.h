#pragma once
// The per-user local data folder ("application support"), where plug-ins keep presets and caches.
// On Linux: $XDG_DATA_HOME when it is set and absolute, else $HOME/.local/share when HOME is
// absolute, else the home folder of the password database + "/.local/share". An empty result,
// never a relative path, when none of them gives an absolute folder; callers treat it as failure.
// Trailing slashes of the base are dropped. Never [audio]: it reads the environment and the
// password database, and allocates.

#include <string>

#include "framework/iplug/wdl_string.h"

namespace iplug {

void AppSupportPath(WDL_String& path);

// The rule above on given values (null = not set); AppSupportPath passes the environment and the
// password database's entry of the current user.
std::string ChooseAppSupportPath(const char* xdgDataHome, const char* home, const char* passwdHome);

}  // namespace iplug
