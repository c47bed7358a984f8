#pragma once
// A few bars of music-like stereo material for trying a mastering chain without any download:
// kick, snare, hi-hats, a bass line and a wide chord pad with one ringing resonance, mixed a
// little hot (its peak above full scale, as float files allow). The same every time.

#include <vector>

namespace ulvaren::tools {

inline constexpr int kDemoSampleRateHz = 48000;
// Four bars at 120 beats per minute.
inline constexpr double kDemoSeconds = 8.0;
// Hot enough that a limiter with its default ceiling has work on every kick.
inline constexpr double kDemoPeakDbfs = 1.0;

// Interleaved stereo frames.
std::vector<float> MakeDemoSignal(int sampleRateHz = kDemoSampleRateHz, double seconds = kDemoSeconds);

}  // namespace ulvaren::tools
