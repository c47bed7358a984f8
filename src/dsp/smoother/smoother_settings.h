#pragma once
// The Smoother's settings: plain records that the plug-in core fills from its parameters and hands
// to SmootherProcessor::SetSettings. Out-of-range values are limited where they are used.

#include <cmath>

inline constexpr int kSmootherNodeCount = 6;

struct SmootherNode {
  float freqHz = 1000.0f;     // centre frequency; used as max(1, freqHz)
  float thresholdDb = 12.0f;  // used clamped to 0..12; 12 means the node cuts nothing
  float q = 1.0f;             // width factor; used as max(0.05, q)
  bool on = true;
  float depth = 1.0f;  // the node's share of the cut; used clamped to 0..1

  bool operator==(const SmootherNode&) const = default;
};

struct SmootherSettings {
  constexpr SmootherSettings() {
    constexpr float kDefaultNodeFreqHz[kSmootherNodeCount] = {100.0f, 300.0f, 800.0f, 2500.0f, 5000.0f, 10000.0f};
    for (int n = 0; n < kSmootherNodeCount; ++n) nodes[n].freqHz = kDefaultNodeFreqHz[n];
  }

  float depth = 0.0f;   // overall depth, 0..1
  float detail = 0.6f;  // neighbourhood width: 0 is one octave each side, 1 an eighth of an octave
  float attackMs = 44.8f;
  float releaseMs = 60.0f;
  SmootherNode nodes[kSmootherNodeCount];

  bool operator==(const SmootherSettings&) const = default;
};

// The record with every infinite or NaN float replaced by the same field of the defaults.
inline SmootherSettings WithFiniteFields(const SmootherSettings& given) {
  constexpr SmootherSettings kDefaults;
  const auto finiteOr = [](float value, float fallback) { return std::isfinite(value) ? value : fallback; };
  SmootherSettings s = given;
  s.depth = finiteOr(s.depth, kDefaults.depth);
  s.detail = finiteOr(s.detail, kDefaults.detail);
  s.attackMs = finiteOr(s.attackMs, kDefaults.attackMs);
  s.releaseMs = finiteOr(s.releaseMs, kDefaults.releaseMs);
  for (int n = 0; n < kSmootherNodeCount; ++n) {
    SmootherNode& node = s.nodes[n];
    const SmootherNode& fallback = kDefaults.nodes[n];
    node.freqHz = finiteOr(node.freqHz, fallback.freqHz);
    node.thresholdDb = finiteOr(node.thresholdDb, fallback.thresholdDb);
    node.q = finiteOr(node.q, fallback.q);
    node.depth = finiteOr(node.depth, fallback.depth);
  }
  return s;
}
