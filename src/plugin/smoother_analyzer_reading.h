#pragma once
// What the Smoother display draws of one frame: the Smoother's excess and its filter's
// attenuation at the 206 display bands. A plain record, returned by value on the editor's thread;
// the editor knows it without knowing the hand-off that produces it.

#include <array>

#include "src/plugin/analyzer_bands.h"

namespace ulvaren::plugin {

struct SmootherAnalyzerReading {
  std::array<float, kAnalyzerBandCount> spectrum{};     // largest excess over the band's bins, dB
  std::array<float, kAnalyzerBandCount> attenuation{};  // largest attenuation of the filter, dB >= 0
  float maxAttenuation = 0.0f;                          // over bins 1..1024, dB
  bool valid = false;                                   // the Smoother stage ran in the latest block
};

}  // namespace ulvaren::plugin
