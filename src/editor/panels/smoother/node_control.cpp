/*
 * Reads each node's parameters through the editor delegate and falls back to null or 0 when there
 * is no delegate or no such parameter. A control without a delegate therefore reads zeros and
 * sends nothing. Writes go through the delegate's begin, send and end calls, and SendInOneGesture
 * issues those three in order for a single value. Node fields map to parameter indices four per
 * node from mParamBase; the Depth parameters follow after the last node's block.
 */
#include "src/editor/panels/smoother/node_control.h"

#include "framework/iplug/editor_delegate.h"
#include "framework/iplug/param.h"

namespace smoother_panel {

NodeControl::NodeControl(const iplug::igraphics::IRECT& bounds, int paramBase, int* selectedNode)
    : IControl(bounds, iplug::igraphics::kNoParameter), mParamBase(paramBase), mSelectedNodeRef(selectedNode) {}

const iplug::IParam* NodeControl::NodeParamAt(int paramIdx) const {
  const iplug::IEditorDelegate* delegate = GetDelegate();
  return delegate != nullptr ? delegate->GetParam(paramIdx) : nullptr;
}

double NodeControl::ParamValue(int paramIdx) const {
  const iplug::IParam* param = NodeParamAt(paramIdx);
  return param != nullptr ? param->Value() : 0.0;
}

double NodeControl::ToNormalized(int paramIdx, double plain) const {
  const iplug::IParam* param = NodeParamAt(paramIdx);
  return param != nullptr ? param->ToNormalized(plain) : 0.0;
}

std::array<SmootherNode, kNodeCount> NodeControl::GetNodes() const {
  std::array<SmootherNode, kNodeCount> nodes;
  for (int n = 0; n < kNodeCount; ++n) {
    SmootherNode& node = nodes[static_cast<std::size_t>(n)];
    // Each parameter's double value is narrowed to float for SmootherNode.
    node.freqHz = static_cast<float>(GetNodeParamValue(n, kNodeFreq));
    node.thresholdDb = static_cast<float>(GetNodeParamValue(n, kNodeThreshold));
    node.q = static_cast<float>(GetNodeParamValue(n, kNodeQ));
    node.on = IsNodeOn(n);
    // Depth is fixed at 1 here whatever its parameter holds.
    node.depth = 1.0f;
  }
  return nodes;
}

double NodeControl::GetNodeParamValue(int node, int field) const { return ParamValue(NodeParam(node, field)); }

void NodeControl::SelectNode(int node) {
  // Without a shared selection the call does nothing, and GetSelectedNode keeps returning -1.
  if (mSelectedNodeRef != nullptr) *mSelectedNodeRef = node;
}

void NodeControl::BeginParamGesture(int paramIdx) {
  if (iplug::IEditorDelegate* delegate = GetDelegate()) delegate->BeginInformHostOfParamChangeFromUI(paramIdx);
}

void NodeControl::SendNormalized(int paramIdx, double normalized) {
  if (iplug::IEditorDelegate* delegate = GetDelegate()) delegate->SendParameterValueFromUI(paramIdx, normalized);
}

void NodeControl::EndParamGesture(int paramIdx) {
  if (iplug::IEditorDelegate* delegate = GetDelegate()) delegate->EndInformHostOfParamChangeFromUI(paramIdx);
}

void NodeControl::SendInOneGesture(int paramIdx, double normalized) {
  BeginParamGesture(paramIdx);
  SendNormalized(paramIdx, normalized);
  EndParamGesture(paramIdx);
}

void NodeControl::ToggleNodeParam(int paramIdx) {
  // This reads the plain value and sends a normalised end. An On of 1 sends 0, and anything below
  // 0.5 sends 1.
  SendInOneGesture(paramIdx, ParamValue(paramIdx) >= 0.5 ? 0.0 : 1.0);
}

}  // namespace smoother_panel
