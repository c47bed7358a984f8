#pragma once
// UTF-8 checks shared by the URL check and the preset names.

#include <string>

namespace halvorsk::platform {

// The number of UTF-16 code units that text takes, or -1 when it is not valid UTF-8 (overlong
// forms, surrogates and code points past U+10FFFF are invalid).
long long Utf16Units(const std::string& text) noexcept;

inline bool IsValidUtf8(const std::string& text) noexcept { return Utf16Units(text) >= 0; }

}  // namespace halvorsk::platform
