#pragma once
// The Limiter's settings record and meter record, and the one rule both sides of the plug-in agree
// on: which settings put the lookahead delay into the signal.

// Plain record: built by the plug-in from its parameters, validated by LimiterProcessor::SetSettings.
struct LimiterSettings {
  float thresholdDb = 0.0f;  // the input level that is driven up to the ceiling, [-30, 0]
  float ceilingDb = -0.3f;   // output ceiling, [-30, 0]
  bool lookahead = false;    // delay the audio by the lookahead length
  bool truePeak = false;     // detect inter-sample peaks (also delays the audio)
};

// The largest values since they were last taken (LimiterProcessor::TakeMeterPeaks).
struct LimiterMeterPeaks {
  float reductionDb = 0.0f;  // gain reduction, positive
  float outputPeak = 0.0f;   // largest absolute output value, linear
};

inline constexpr float kLimiterMinLevelDb = -30.0f;
inline constexpr float kLimiterMaxLevelDb = 0.0f;

// Both true-peak detection and lookahead delay the audio by the lookahead length.
inline bool IsLimiterDelayed(const LimiterSettings& settings) {
  return settings.lookahead || settings.truePeak;
}

// Non-finite threshold reads as 0 dB and non-finite ceiling as -0.3 dB; both are clamped to
// [-30, 0] dB.
LimiterSettings ValidateLimiterSettings(const LimiterSettings& settings);
