#pragma once
// The threshold and node-depth curves that the six nodes draw over the bins of the long analysis.
// Each node is a Gaussian in octaves; its weights are kept per node, so that a change of one node
// recomputes only that node's weights.

#include "src/dsp/simd/simd_path.h"
#include "src/dsp/smoother/smoother_settings.h"
#include "src/dsp/smoother/smoother_tables.h"

class SmootherNodeCurves {
 public:
  // Forgets every kept weight: the bin frequencies changed.
  void Invalidate();

  // threshold[k] = max(-6, 12 + sum of w_n (t_n - 12)); nodeDepth[k] = the nodes' depths weighted by
  // how far each pulls the threshold down, times how far the threshold lies below 12 (full at 6).
  void Build(const SmootherNode (&nodes)[kSmootherNodeCount], const float* log2Freq, float* threshold,
             float* nodeDepth);

 private:
  struct NodeWeights {
    bool valid = false;
    float log2Hz = 0.0f;  // the frequency and Q the weights were computed for, as used
    float q = 0.0f;
    float weight[kSmootherBins] = {};
  };

  SimdPath mPath = DefaultSimdPath();  // of the per-bin loop that combines the nodes
  NodeWeights mWeights[kSmootherNodeCount];
};
