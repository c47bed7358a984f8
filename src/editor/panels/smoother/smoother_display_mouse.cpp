// Node editing on the Smoother display. A press picks the node under the pointer and begins one
// host gesture per parameter it drags; the drag sends values; the release ends the gestures in the
// order they began. Clicks, double-clicks and wheel steps are each one complete gesture.

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/iplug/param.h"
#include "src/editor/panels/smoother/smoother_display_control.h"

namespace smoother_panel {
namespace {

using iplug::igraphics::IMouseMod;

constexpr float kHitRadiusSquared = 18.0f * 18.0f;
// The selected node wins over another within this much squared distance (ties and near-ties).
constexpr float kSelectedBiasSquared = 1.0f;
constexpr float kDeadZonePx = 3.0f;          // a click that moves less than this does not move the node
constexpr double kDragRangePx = 200.0;       // a vertical drag over this covers the whole normalised range
constexpr double kThresholdStepDb = 0.5;
constexpr float kSliderGrabPx = 5.0f;        // the popup's slider takes presses this far around its track
constexpr double kWheelQFactor = 1.1;

bool IsFinitePoint(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

}  // namespace

int SmootherDisplayControl::HitTestNode(float x, float y) const {
  // A node is a candidate only when it is truly closer than 18 px; the bias then only chooses
  // among candidates. (Taking the bias off the distance before the radius test would let the
  // selected node be hit from 18 px.) A point that is not finite is closer to nothing.
  const int selected = GetSelectedNode();
  float best = std::numeric_limits<float>::infinity();
  int result = -1;
  for (int n = 0; n < kNodeCount; ++n) {
    const float dx = NodeX(n) - x, dy = NodeY(n) - y;
    const float s = dy * dy + dx * dx;
    if (!(s < kHitRadiusSquared)) continue;
    const float score = n == selected ? s - kSelectedBiasSquared : s;
    if (score < best) {
      best = score;
      result = n;
    }
  }
  return result;
}

int SmootherDisplayControl::DragParams(int node, int kind, int (&params)[2]) const {
  switch (kind) {
    case kDragPosition:
      params[0] = NodeParam(node, kNodeFreq);
      params[1] = NodeParam(node, kNodeThreshold);
      return 2;
    case kDragQ:
    case kDragPopupQ: params[0] = NodeParam(node, kNodeQ); return 1;
    case kDragDepth:
    case kDragPopupDepth: params[0] = NodeDepthParam(node); return 1;
    default: return 0;
  }
}

void SmootherDisplayControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  // A second press while a drag is open (another button) first closes that drag's gestures.
  EndNodeDrag();
  if (mPopupNode >= 0) {
    if (GetNodePopupRect().Contains(x, y)) {
      // A press inside the popup never closes it and does nothing but start a slider drag.
      for (int kind : {kDragPopupQ, kDragPopupDepth}) {
        if (GetPopupSliderRect(kind).GetPadded(kSliderGrabPx).Contains(x, y)) {
          BeginNodeDrag(mPopupNode, kind, y);
          SetNodeValueFromDrag(kind, x);
          break;
        }
      }
      return;
    }
    mPopupNode = -1;  // a press outside closes it, then acts as usual
  }

  const int n = HitTestNode(x, y);
  if (n < 0) return;
  SelectNode(n);
  if (mod.R) {
    mPopupNode = n;
    return;
  }
  if (mod.S) {
    ToggleNodeParam(NodeParam(n, kNodeOn));
    return;
  }
  int kind = kDragPosition;
  if (mod.A) {
    kind = kDragQ;
  } else if (mod.C) {
    kind = kDragDepth;
  } else {
    mDragMoved = false;
    mDragStartX = x;
    mGrabOffsetX = x - NodeX(n);
    mGrabOffsetY = y - NodeY(n);
  }
  BeginNodeDrag(n, kind, y);
}

void SmootherDisplayControl::BeginNodeDrag(int node, int kind, float y) {
  int params[2];
  const int count = DragParams(node, kind, params);
  if (count == 0) return;
  mDragKind = kind;
  mDragStartY = y;
  mDragNode = node;
  mDragStartNormalized = ToNormalized(params[0], ParamValue(params[0]));
  for (int i = 0; i < count; ++i) BeginParamGesture(params[i]);
}

void SmootherDisplayControl::EndNodeDrag() {
  int params[2];
  const int count = DragParams(mDragNode, mDragKind, params);
  mDragKind = kDragNone;
  for (int i = 0; i < count; ++i) EndParamGesture(params[i]);
}

void SmootherDisplayControl::OnMouseUp(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) { EndNodeDrag(); }

void SmootherDisplayControl::OnMouseDrag(float x, float y, float /*dX*/, float /*dY*/, const IMouseMod& /*mod*/) {
  if (!IsFinitePoint(x, y)) return;
  switch (mDragKind) {
    case kDragPosition: DragPosition(x, y); break;
    case kDragQ:
    case kDragDepth: {
      int params[2];
      DragParams(mDragNode, mDragKind, params);
      SendNormalized(params[0], std::clamp((mDragStartY - y) / kDragRangePx + mDragStartNormalized, 0.0, 1.0));
      break;
    }
    case kDragPopupQ:
    case kDragPopupDepth: SetNodeValueFromDrag(mDragKind, x); break;
    default: break;
  }
}

void SmootherDisplayControl::DragPosition(float x, float y) {
  if (!mDragMoved && std::abs(x - mDragStartX) < kDeadZonePx && std::abs(y - mDragStartY) < kDeadZonePx) return;
  mDragMoved = true;

  const int freqParam = NodeParam(mDragNode, kNodeFreq);
  const int thresholdParam = NodeParam(mDragNode, kNodeThreshold);
  const iplug::IParam* freq = NodeParamAt(freqParam);
  const iplug::IParam* threshold = NodeParamAt(thresholdParam);
  if (freq == nullptr || threshold == nullptr) return;

  const double hz = std::clamp(mAxes.XToFreq(x - mGrabOffsetX), freq->GetMin(), freq->GetMax());
  const double stepped = std::round(mAxes.YToDb(y - mGrabOffsetY) / kThresholdStepDb) * kThresholdStepDb;
  const double db = std::clamp(stepped, threshold->GetMin(), threshold->GetMax());
  SendNormalized(freqParam, freq->ToNormalized(hz));
  SendNormalized(thresholdParam, threshold->ToNormalized(db));
}

void SmootherDisplayControl::SetNodeValueFromDrag(int kind, float x) {
  if (mPopupNode < 0) return;
  // The slider is linear in the parameter's normalised value.
  const iplug::igraphics::IRECT s = GetPopupSliderRect(kind);
  const double v = std::clamp(double(x - s.L) / double(s.R - s.L), 0.0, 1.0);
  SendNormalized(kind == kDragPopupQ ? NodeParam(mPopupNode, kNodeQ) : NodeDepthParam(mPopupNode), v);
}

void SmootherDisplayControl::OnMouseDblClick(float x, float y, const IMouseMod& mod) {
  // Inside the open popup the second click is a press of the popup's own, so that a node hidden
  // under a slider is not reset.
  if (mPopupNode >= 0 && GetNodePopupRect().Contains(x, y)) {
    OnMouseDown(x, y, mod);
    return;
  }
  EndNodeDrag();
  const int n = HitTestNode(x, y);
  if (n < 0) return;
  SelectNode(n);
  // Freq, Threshold and Q go home; On and Depth keep their values.
  for (int field : {kNodeFreq, kNodeThreshold, kNodeQ}) {
    const int param = NodeParam(n, field);
    if (const iplug::IParam* p = NodeParamAt(param)) SendInOneGesture(param, p->GetDefault(true));
  }
}

void SmootherDisplayControl::OnMouseWheel(float x, float y, const IMouseMod& /*mod*/, float d) {
  if (std::isnan(d)) return;
  int n = HitTestNode(x, y);
  if (n < 0) {
    if (mPopupNode < 0 || !GetNodePopupRect().Contains(x, y)) return;
    n = mPopupNode;
  }
  SelectNode(n);
  const int param = NodeParam(n, kNodeQ);
  const iplug::IParam* q = NodeParamAt(param);
  if (q == nullptr) return;
  // One step per event, whatever the size of d; d <= 0 counts as down.
  const double stepped = d > 0.0f ? q->Value() * kWheelQFactor : q->Value() / kWheelQFactor;
  SendInOneGesture(param, q->ToNormalized(std::clamp(stepped, q->GetMin(), q->GetMax())));
}

}  // namespace smoother_panel
