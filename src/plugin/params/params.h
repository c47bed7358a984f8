#pragma once
// The indices of the 45 parameters. Values are plain (not normalised) doubles; every reader takes
// a two-state parameter as on when its value is 0.5 or more.

#include <array>

enum EParams : int {
  kBypass = 0,
  kSmootherActive,
  kSmootherDepth,
  kSmootherDetail,
  kSmootherAttack,
  kSmootherRelease,
  kNode1Freq,
  kNode1Threshold,
  kNode1Q,
  kNode1On,
  kNode2Freq,
  kNode2Threshold,
  kNode2Q,
  kNode2On,
  kNode3Freq,
  kNode3Threshold,
  kNode3Q,
  kNode3On,
  kNode4Freq,
  kNode4Threshold,
  kNode4Q,
  kNode4On,
  kNode5Freq,
  kNode5Threshold,
  kNode5Q,
  kNode5On,
  kNode6Freq,
  kNode6Threshold,
  kNode6Q,
  kNode6On,
  kNode1Depth,
  kNode2Depth,
  kNode3Depth,
  kNode4Depth,
  kNode5Depth,
  kNode6Depth,
  kWidthActive,
  kWidth,
  kWidthMode,
  kLimiterActive,
  kLimiterThreshold,
  kLimiterCeiling,
  kLimiterTruePeak,
  kLimiterLookahead,
  kLimiterLink,
  kNumParams
};

namespace ulvaren::plugin {

// Node n (0..5): four parameters from kNode1Freq on, four apart; the depths follow the last node.
constexpr int NodeFreqParam(int node) { return kNode1Freq + 4 * node; }
constexpr int NodeThresholdParam(int node) { return kNode1Threshold + 4 * node; }
constexpr int NodeQParam(int node) { return kNode1Q + 4 * node; }
constexpr int NodeOnParam(int node) { return kNode1On + 4 * node; }
constexpr int NodeDepthParam(int node) { return kNode1Depth + node; }

// The plain values of all parameters in index order, as read once at the start of a block.
using ParameterValues = std::array<double, kNumParams>;

constexpr bool IsOn(double value) { return value >= 0.5; }

}  // namespace ulvaren::plugin
