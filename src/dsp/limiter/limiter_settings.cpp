/*
 * Checks a settings record: a level that is not finite takes its default, then each level is
 * clamped to the allowed dB range, and the flags pass unchanged.
 */
#include "src/dsp/limiter/limiter_settings.h"

#include <algorithm>
#include <cmath>

namespace {

float ValidLevelDb(float valueDb, float fallbackDb) {
  // std::clamp would return a NaN unchanged, so a NaN is replaced before clamping.
  if (!std::isfinite(valueDb)) return fallbackDb;
  return std::clamp(valueDb, kLimiterMinLevelDb, kLimiterMaxLevelDb);
}

}  // namespace

LimiterSettings ValidateLimiterSettings(const LimiterSettings& settings) {
  const LimiterSettings defaults;
  LimiterSettings valid = settings;
  valid.thresholdDb = ValidLevelDb(settings.thresholdDb, defaults.thresholdDb);
  valid.ceilingDb = ValidLevelDb(settings.ceilingDb, defaults.ceilingDb);
  return valid;
}
