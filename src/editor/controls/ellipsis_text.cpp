#include "src/editor/controls/ellipsis_text.h"

#include <cstddef>
#include <vector>

namespace halvorsk::controls {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string EllipsizeToWidth(const iplug::igraphics::IGraphics& g, const iplug::igraphics::IText& style,
                             const std::string& text, float maxWidth) {
  iplug::igraphics::IRECT box;
  if (g.MeasureText(style, text.c_str(), box) <= maxWidth) return text;

  // Where each character starts; keeping k of them leaves text[0, starts[k]).
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || !IsContinuationByte(text[i])) starts.push_back(i);
  }
  if (starts.empty()) return kEllipsis;
  auto candidate = [&](std::size_t kept) { return text.substr(0, starts[kept]) + kEllipsis; };
  // A longer start never measures narrower (advances are not negative), so the longest one that
  // fits is found by halving: the same one that cutting a character at a time would reach, in
  // a dozen measurements instead of hundreds for a long name. Keeping none is the fallback.
  std::size_t fitting = 0;
  std::size_t tooWide = starts.size();
  while (tooWide - fitting > 1) {
    const std::size_t mid = fitting + (tooWide - fitting) / 2;
    if (g.MeasureText(style, candidate(mid).c_str(), box) <= maxWidth)
      fitting = mid;
    else
      tooWide = mid;
  }
  return candidate(fitting);
}

}  // namespace halvorsk::controls
