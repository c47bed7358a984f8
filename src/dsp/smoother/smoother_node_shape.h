#pragma once
// The one node-curve formula: how a node pulls the threshold down around its frequency. The
// Smoother evaluates it at its bins (SmootherNodeCurves), the editor's display at its points, so
// the curve drawn is the curve applied.

#include <algorithm>
#include <cmath>

#include "src/dsp/simd/simd.h"
#include "src/dsp/smoother/smoother_settings.h"

inline constexpr float kNodeMaxThresholdDb = 12.0f;   // a node at this threshold cuts nothing
inline constexpr float kNodeFloorThresholdDb = -6.0f;  // the lowest threshold the nodes together reach
inline constexpr float kNodeOctaveScale = 1.6f;       // a node's standard deviation is 1/(1.6 q) octaves

// One node as the formula uses it, its inputs limited to their working ranges.
struct SmootherNodeShape {
  bool active = false;   // on, and below 12 dB: the node pulls the threshold down somewhere
  float log2Hz = 0.0f;   // log2(max(1, freqHz))
  float q = 0.0f;        // max(0.05, q)
  float pullDb = 0.0f;   // clamp(thresholdDb, 0, 12) - 12: the pull at the node's centre (<= 0)
};

inline SmootherNodeShape ShapeOfNode(const SmootherNode& node) {
  const float t = std::clamp(node.thresholdDb, 0.0f, kNodeMaxThresholdDb);
  SmootherNodeShape s;
  s.active = node.on && t < kNodeMaxThresholdDb;
  s.log2Hz = std::log2(std::max(1.0f, node.freqHz));
  s.q = std::max(0.05f, node.q);
  s.pullDb = t - kNodeMaxThresholdDb;
  return s;
}

// The node's weight at a point log2Freq octaves up: a Gaussian in octaves, 1 at its centre.
inline float NodeWeight(float log2Freq, float log2Hz, float q) {
  // The product is formed in this order so that a huge Q overflows to infinity (weight 0) rather
  // than meeting a zero distance as NaN.
  const float x = (log2Freq - log2Hz) * q * kNodeOctaveScale;
  return std::exp(-0.5f * (x * x));
}

// The threshold at a point from the active nodes' pulls there (sum of weight x pullDb, in node
// order): 12 dB lowered by them, never below -6 dB. One value, or a vector of neighbouring points.
template <class V>
DSP_INLINE V ThresholdFromPull(V sumPullDb) {
  return dsp_simd::Max(dsp_simd::Broadcast<V>(kNodeFloorThresholdDb), kNodeMaxThresholdDb + sumPullDb);
}
