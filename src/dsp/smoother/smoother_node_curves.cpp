#include "src/dsp/smoother/smoother_node_curves.h"

#include <algorithm>
#include <cmath>

#include "src/dsp/smoother/smoother_node_shape.h"

namespace {

using namespace dsp_simd;

constexpr float kFullDepthSpanDb = 6.0f;  // the node depth is full once the threshold is this far below 12
constexpr float kMinWeightSum = 1e-6f;

// The curves at bin k (one, or a vector of neighbours) from the active nodes' weights, summed in
// node order.
template <class V>
DSP_INLINE void CombineNodes(const float* const* weights, const float* pull, const float* depth, int active, int k,
                             float* threshold, float* nodeDepth) {
  V sumPull = Broadcast<V>(0.0f);
  for (int a = 0; a < active; ++a) sumPull = sumPull + Load<V>(weights[a] + k) * pull[a];
  const V t = ThresholdFromPull(sumPull);
  V sumU = Broadcast<V>(0.0f), sumUD = Broadcast<V>(0.0f);
  for (int a = 0; a < active; ++a) {
    const V u = Load<V>(weights[a] + k) * -pull[a];
    sumUD = sumUD + u * depth[a];
    sumU = sumU + u;
  }
  const V g = Select(sumU > kMinWeightSum, sumUD / sumU, Broadcast<V>(1.0f));
  // std::clamp(v, 0, 1): 0 below, 1 above, else v.
  const V v = (kNodeMaxThresholdDb - t) / kFullDepthSpanDb;
  const V share = Select(v < 0.0f, Broadcast<V>(0.0f), Select(1.0f < v, Broadcast<V>(1.0f), v));
  Store(threshold + k, t);
  Store(nodeDepth + k, g * share);
}

}  // namespace

void SmootherNodeCurves::Invalidate() {
  for (NodeWeights& w : mWeights) w.valid = false;
}

void SmootherNodeCurves::Build(const SmootherNode (&nodes)[kSmootherNodeCount], const float* log2Freq,
                               float* threshold, float* nodeDepth) {
  // A node that is off, or at threshold 12, adds exact zeros to every sum below: it is left out.
  const float* weights[kSmootherNodeCount];
  float pull[kSmootherNodeCount];  // t_n - 12
  float depth[kSmootherNodeCount];
  int active = 0;
  for (int n = 0; n < kSmootherNodeCount; ++n) {
    const SmootherNodeShape shape = ShapeOfNode(nodes[n]);
    if (!shape.active) continue;
    NodeWeights& w = mWeights[n];
    if (!w.valid || w.log2Hz != shape.log2Hz || w.q != shape.q) {
      for (int k = 0; k < kSmootherBins; ++k) w.weight[k] = NodeWeight(log2Freq[k], shape.log2Hz, shape.q);
      w.valid = true;
      w.log2Hz = shape.log2Hz;
      w.q = shape.q;
    }
    weights[active] = w.weight;
    pull[active] = shape.pullDb;
    depth[active] = std::clamp(nodes[n].depth, 0.0f, 1.0f);
    ++active;
  }

  RunOnPath(mPath, [&]<class V>() DSP_LOOP {
    int k = 0;
    for (; k + kLanes<V> <= kSmootherBins; k += kLanes<V>)
      CombineNodes<V>(weights, pull, depth, active, k, threshold, nodeDepth);
    for (; k < kSmootherBins; ++k) CombineNodes<float>(weights, pull, depth, active, k, threshold, nodeDepth);
  });
}
