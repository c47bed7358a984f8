/*
 * Turns the parameters' plain values into the processors' settings records. ReadParameterValues
 * copies every parameter into one array, and each builder reads only that array, so all the
 * settings of one block come from the same copy. LatencyFor goes through BuildLimiterSettings, so
 * the reported latency follows the same reading.
 */
#include "src/plugin/audio/settings_builders.h"

#include <cmath>

namespace ulvaren::plugin {
namespace {

constexpr double kPercent = 100.0;

double At(const ParameterValues& values, int index) { return values[static_cast<std::size_t>(index)]; }

// Converts percent to a fraction in double before narrowing to float; 50 gives 0.5f.
float Fraction(const ParameterValues& values, int index) { return static_cast<float>(At(values, index) / kPercent); }

}  // namespace

ParameterValues ReadParameterValues(const iplug::IEditorDelegate& delegate) {
  ParameterValues values{};
  for (int i = 0; i < kNumParams; ++i) {
    const iplug::IParam* param = delegate.GetParam(i);
    // A parameter the delegate does not return reads as 0.
    values[static_cast<std::size_t>(i)] = param != nullptr ? param->Value() : 0.0;
  }
  return values;
}

SmootherSettings BuildSmootherSettings(const ParameterValues& values) {
  SmootherSettings s;
  s.depth = Fraction(values, kSmootherDepth);
  s.detail = Fraction(values, kSmootherDetail);
  s.attackMs = static_cast<float>(At(values, kSmootherAttack));
  s.releaseMs = static_cast<float>(At(values, kSmootherRelease));
  for (int k = 0; k < kSmootherNodeCount; ++k) {
    SmootherNode& node = s.nodes[k];
    node.freqHz = static_cast<float>(At(values, NodeFreqParam(k)));
    node.thresholdDb = static_cast<float>(At(values, NodeThresholdParam(k)));
    node.q = static_cast<float>(At(values, NodeQParam(k)));
    node.on = IsOn(At(values, NodeOnParam(k)));
    node.depth = Fraction(values, NodeDepthParam(k));
  }
  return s;
}

WidthSettings BuildWidthSettings(const ParameterValues& values) {
  WidthSettings s;
  s.amount = static_cast<float>(At(values, kWidth) / kPercent);
  // Compared before the conversion, so that no value is out of an int's range when converted.
  const double mode = std::trunc(At(values, kWidthMode));
  // With the modes 0..2 that the header gives, 1.7 truncates to 1, while 2.9 or infinity become
  // Mono. NaN fails both comparisons and ends up at Auto.
  if (mode >= static_cast<double>(kWidthModeMono)) {
    s.mode = kWidthModeMono;
  } else if (mode > static_cast<double>(kWidthModeAuto)) {
    s.mode = static_cast<int>(mode);
  } else {
    s.mode = kWidthModeAuto;  // negative, or not a number
  }
  return s;
}

LimiterSettings BuildLimiterSettings(const ParameterValues& values) {
  LimiterSettings s;
  s.thresholdDb = static_cast<float>(At(values, kLimiterThreshold));
  s.ceilingDb = static_cast<float>(At(values, kLimiterCeiling));
  s.lookahead = IsOn(At(values, kLimiterLookahead));
  s.truePeak = IsOn(At(values, kLimiterTruePeak));
  return s;
}

int LatencyFor(const ParameterValues& values, int lookaheadLength) {
  // Builds the Limiter's settings through the same builder, so the lookahead decision is made from
  // the same fields.
  return IsLimiterDelayed(BuildLimiterSettings(values)) ? lookaheadLength : 0;
}

}  // namespace ulvaren::plugin
