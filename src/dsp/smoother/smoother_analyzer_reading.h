#pragma once
// What the Smoother display draws of one frame: the Smoother's excess and its filter's
// attenuation at the 206 display bands. A plain record, made by the plug-in's hand-off and
// returned by value to the editor, which knows it without knowing the hand-off.

#include <array>

#include "src/dsp/smoother/analyzer_bands.h"

struct SmootherAnalyzerReading {
  std::array<float, kAnalyzerBandCount> spectrum{};     // largest excess over the band's bins, dB
  std::array<float, kAnalyzerBandCount> attenuation{};  // largest attenuation of the filter, dB >= 0
  float maxAttenuation = 0.0f;                          // over bins 1..1024, dB
  bool valid = false;                                   // the Smoother stage ran in the latest block
};

