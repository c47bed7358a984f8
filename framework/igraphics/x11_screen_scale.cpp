#include "framework/igraphics/x11_screen_scale.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace iplug::igraphics {

float ScreenScaleFromResources(const char* resources) {
  if (resources == nullptr) return 1.f;
  constexpr std::string_view kKey = "Xft.dpi:";
  std::string_view rest(resources);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.substr(0, kKey.size()) != kKey) continue;
    const std::string value(line.substr(kKey.size()));
    char* parsedEnd = nullptr;
    const float dpi = std::strtof(value.c_str(), &parsedEnd);
    if (parsedEnd == value.c_str() || !std::isfinite(dpi) || dpi < kMinScaledDpi || dpi > kMaxScaledDpi) return 1.f;
    return dpi / kUnscaledDpi;
  }
  return 1.f;
}

}  // namespace iplug::igraphics
