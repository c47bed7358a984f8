#include "src/editor/panels/limiter/meter_texts.h"

#include <algorithm>
#include <cstdio>

namespace halvorsk::controls::limiter_panel {
namespace {

constexpr char kMinus[] = "\xE2\x88\x92";  // U+2212 MINUS SIGN in UTF-8

// Levels this close to 0 dB read "0.0" rather than a minus zero.
constexpr float kZeroDb = 0.05f;
// The output meter's floor is −60 dB; from half a tenth above it on, the level reads "-inf".
constexpr float kSilenceDb = -59.5f;

std::string OneDecimal(float db) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(db));
  return text;
}

}  // namespace

std::string ReductionText(float holdDb) {
  if (!(holdDb >= kZeroDb)) return "0.0";
  return kMinus + OneDecimal(holdDb);
}

std::string OutputLevelText(float holdDb) {
  if (!(holdDb > kSilenceDb)) return "-inf";
  if (holdDb < -kZeroDb) return kMinus + OneDecimal(-holdDb);
  return OneDecimal(std::max(holdDb, 0.0f));
}

std::string TickText(int tickDb) {
  if (tickDb >= 0) return std::to_string(tickDb);
  return kMinus + std::to_string(-static_cast<long long>(tickDb));
}

}  // namespace halvorsk::controls::limiter_panel
