#pragma once
// Product versions as the update feed and the plug-in write them: three dot-separated numbers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace halvorsk::updates {

using Version = std::array<std::int32_t, 3>;

// Exactly three parts separated by single '.', each 1 to 4 ASCII digits (leading zeros allowed),
// nothing before or after: "01.002.0003" gives {1, 2, 3}; "1.2", "1.2.3.4", "1.2.3 " give nothing.
std::optional<Version> ParseVersion(const std::string& text);

}  // namespace halvorsk::updates
