#pragma once
// The base of the editor's node controls (the Smoother display, the node chips, the node readout):
// a control bound to no parameter that reads and writes the six Smoother nodes' parameters itself,
// through the editor delegate, and shares the selected node with the other node controls. Every
// value it sends sits inside a host gesture of that parameter. [editor] only.

#include <array>

#include "framework/igraphics/icontrol.h"
#include "src/dsp/smoother/smoother_settings.h"

namespace iplug {
class IParam;
}

namespace smoother_panel {

inline constexpr int kNodeCount = kSmootherNodeCount;
// The fields of a node's four consecutive parameters; its Depth sits apart, after the last node's.
enum NodeField { kNodeFreq = 0, kNodeThreshold = 1, kNodeQ = 2, kNodeOn = 3 };
inline constexpr int kNodeFieldCount = 4;
inline constexpr int kNodeDepthOffset = kNodeCount * kNodeFieldCount;  // from the parameter base

class NodeControl : public iplug::igraphics::IControl {
 public:
  // paramBase: the index of node 1's Freq; selectedNode: the plug-in's selected node (0 .. 5), which
  // outlives the control.
  NodeControl(const iplug::igraphics::IRECT& bounds, int paramBase, int* selectedNode);

  // The parameter indices of node (0 .. 5).
  int NodeParam(int node, int field) const { return mParamBase + kNodeFieldCount * node + field; }
  int NodeDepthParam(int node) const { return mParamBase + kNodeDepthOffset + node; }

  // The six nodes from their current values; depth is always 1 (the Depth parameter is not read).
  std::array<SmootherNode, kNodeCount> GetNodes() const;
  // The current plain value of node's Freq, Threshold, Q or On (0 without such a parameter).
  double GetNodeParamValue(int node, int field) const;
  bool IsNodeOn(int node) const { return GetNodeParamValue(node, kNodeOn) > 0.5; }

  // The selected node (-1 when the control shares none).
  int GetSelectedNode() const { return mSelectedNodeRef != nullptr ? *mSelectedNodeRef : -1; }
  void SelectNode(int node);

  // One complete gesture that switches a two-state parameter: 0 when it is on (>= 0.5), else 1.
  void ToggleNodeParam(int paramIdx);

 protected:
  // The parameter, or null without an editor or outside the plug-in's parameters.
  const iplug::IParam* NodeParamAt(int paramIdx) const;
  // Its current plain value; 0 without a parameter.
  double ParamValue(int paramIdx) const;
  // Plain value to the parameter's normalised 0..1.
  double ToNormalized(int paramIdx, double plain) const;

  // The host gesture of one parameter, through the delegate.
  void BeginParamGesture(int paramIdx);
  void SendNormalized(int paramIdx, double normalized);
  void EndParamGesture(int paramIdx);
  // Begin, one normalised value, end.
  void SendInOneGesture(int paramIdx, double normalized);

  int mParamBase;
  int* mSelectedNodeRef;
};

}  // namespace smoother_panel
