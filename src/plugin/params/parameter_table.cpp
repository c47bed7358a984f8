/*
 * Gives every parameter index a ParameterDescription, then turns that description into the
 * framework call that defines the parameter. The Smoother and Limiter defaults come from freshly
 * default-constructed settings objects on each call, so the table follows those types' defaults.
 * InitParameter uses only the fields its kind needs: name and default for two- and three-state
 * parameters, and every field for continuous ones.
 */
#include "src/plugin/params/parameter_table.h"

#include "src/dsp/limiter/limiter_settings.h"
#include "src/dsp/smoother/smoother_settings.h"
#include "src/plugin/params/display_texts.h"

namespace ulvaren::plugin {
namespace {

using iplug::IParam;

constexpr double kPercent = 100.0;

// Sets only name, kind and default. Min, max and step keep the struct defaults of 0, 1 and 1, and
// InitBool ignores them.
ParameterDescription TwoState(const char* name, bool on) {
  ParameterDescription d;
  d.name = name;
  d.kind = ParameterKind::kTwoState;
  d.defaultValue = on ? 1.0 : 0.0;
  return d;
}

ParameterDescription Continuous(std::string name, double defaultValue, double min, double max, double step,
                                IParam::EParamUnit unit, IParam::Shape::EKind shape, DisplayKind display) {
  ParameterDescription d;
  d.name = std::move(name);
  d.defaultValue = defaultValue;
  d.min = min;
  d.max = max;
  d.step = step;
  d.unit = unit;
  d.shape = shape;
  d.display = display;
  return d;
}

// The float fraction is widened before scaling, so 0.6f becomes a default of about 60.0000024 on a
// 0..100 range with step 0.1.
ParameterDescription Percent(std::string name, float fraction) {
  return Continuous(std::move(name), static_cast<double>(fraction) * kPercent, 0.0, 100.0, 0.1,
                    IParam::kUnitPercentage, IParam::Shape::kLinear, DisplayKind::kPercent);
}

// The offset from kNode1Freq gives the node (offset / 4) and the field (offset % 4). For example,
// kNode3On is 17, its offset is 11, so node 2 gives the name "Node 3" and field 3 takes the
// default branch, "On".
ParameterDescription NodeParameter(int index) {
  const SmootherSettings defaults;
  const int node = (index - kNode1Freq) / 4;
  const SmootherNode& n = defaults.nodes[node];
  const std::string prefix = "Node " + std::to_string(node + 1);
  switch ((index - kNode1Freq) % 4) {
    case 0:
      return Continuous(prefix + " Freq", n.freqHz, 20.0, 20000.0, 0.1, IParam::kUnitFrequency, IParam::Shape::kExp,
                        DisplayKind::kFrequency);
    case 1:
      return Continuous(prefix + " Threshold", n.thresholdDb, 0.0, 12.0, 0.1, IParam::kUnitDB, IParam::Shape::kLinear,
                        DisplayKind::kSignedDecibels);
    case 2:
      return Continuous(prefix + " Q", n.q, 0.3, 8.0, 0.01, IParam::kUnitCustom, IParam::Shape::kExp,
                        DisplayKind::kNumber);
    default: {
      // TwoState takes a C string, so the composed name is assigned afterwards.
      ParameterDescription d = TwoState("", n.on);
      d.name = prefix + " On";
      return d;
    }
  }
}

// kTexts and kNumber get no function, which leaves the framework's own texts or its default number
// format, as DisplayKind describes.
IParam::DisplayFunc DisplayFunction(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::kPercent: return DisplayPercent;
    case DisplayKind::kMilliseconds: return DisplayMilliseconds;
    case DisplayKind::kFrequency: return DisplayFrequency;
    case DisplayKind::kSignedDecibels: return DisplaySignedDecibels;
    case DisplayKind::kDecibels: return DisplayDecibels;
    case DisplayKind::kSignedInteger: return DisplaySignedInteger;
    case DisplayKind::kTexts:
    case DisplayKind::kNumber: break;
  }
  return nullptr;
}

}  // namespace

ParameterDescription DescribeParameter(int index) {
  const SmootherSettings smoother;
  const LimiterSettings limiter;
  // The per-node block is checked before the switch. The depths form their own run after kNode6On,
  // so kNode4Depth (33) minus kNode1Depth (30) gives node 3 and the name "Node 4 Depth".
  if (index >= kNode1Freq && index <= kNode6On) return NodeParameter(index);
  if (index >= kNode1Depth && index <= kNode6Depth) {
    const int node = index - kNode1Depth;
    return Percent("Node " + std::to_string(node + 1) + " Depth", smoother.nodes[node].depth);
  }
  switch (index) {
    case kBypass: return TwoState("Bypass", false);
    case kSmootherActive: return TwoState("Smoother Active", true);
    case kSmootherDepth: return Percent("Smoother Depth", smoother.depth);
    case kSmootherDetail: return Percent("Smoother Detail", smoother.detail);
    case kSmootherAttack:
      return Continuous("Smoother Attack", smoother.attackMs, 0.5, 50.0, 0.01, IParam::kUnitMilliseconds,
                        IParam::Shape::kExp, DisplayKind::kMilliseconds);
    case kSmootherRelease:
      return Continuous("Smoother Release", smoother.releaseMs, 10.0, 500.0, 0.1, IParam::kUnitMilliseconds,
                        IParam::Shape::kExp, DisplayKind::kMilliseconds);
    case kWidthActive: return TwoState("Width Active", true);
    case kWidth:
      return Continuous("Width", 0.0, -100.0, 100.0, 1.0, IParam::kUnitCustom, IParam::Shape::kLinear,
                        DisplayKind::kSignedInteger);
    // Min stays 0 and the default stays 0, so the values are 0..2 and the default is the first
    // text that InitParameter supplies.
    case kWidthMode: {
      ParameterDescription d;
      d.name = "Width Mode";
      d.kind = ParameterKind::kThreeState;
      d.max = 2.0;
      return d;
    }
    case kLimiterActive: return TwoState("Limiter Active", true);
    case kLimiterThreshold:
      return Continuous("Limiter Threshold", limiter.thresholdDb, -30.0, 0.0, 0.1, IParam::kUnitDB,
                        IParam::Shape::kLinear, DisplayKind::kDecibels);
    case kLimiterCeiling:
      return Continuous("Limiter Ceiling", limiter.ceilingDb, -30.0, 0.0, 0.1, IParam::kUnitDB,
                        IParam::Shape::kLinear, DisplayKind::kDecibels);
    case kLimiterTruePeak: return TwoState("Limiter True Peak", false);
    case kLimiterLookahead: return TwoState("Limiter Lookahead", false);
    case kLimiterLink: return TwoState("Limiter Link", false);
    default: return {};
  }
}

void InitParameter(IParam& param, int index) {
  const ParameterDescription d = DescribeParameter(index);
  switch (d.kind) {
    case ParameterKind::kTwoState:
      // Uses the same 0.5 cut as IsOn, so the default 1.0 is on and 0.0 is off.
      param.InitBool(d.name.c_str(), d.defaultValue >= 0.5);
      break;
    case ParameterKind::kThreeState:
      // The order of the texts is the order of the values: 0 is AUTO, 1 is STEREO, 2 is MONO.
      param.InitEnum(d.name.c_str(), static_cast<int>(d.defaultValue), {"AUTO", "STEREO", "MONO"});
      break;
    case ParameterKind::kContinuous:
      // Only kExp chooses the exponential shape; any other shape kind is set up as linear.
      if (d.shape == IParam::Shape::kExp) {
        param.InitDouble(d.name.c_str(), d.defaultValue, d.min, d.max, d.step, "", IParam::kFlagsNone, "",
                         IParam::ShapeExp(), d.unit, DisplayFunction(d.display));
      } else {
        param.InitDouble(d.name.c_str(), d.defaultValue, d.min, d.max, d.step, "", IParam::kFlagsNone, "",
                         IParam::ShapeLinear(), d.unit, DisplayFunction(d.display));
      }
      break;
  }
}

// Both ends are included. An index whose GetParam returns null is skipped rather than defined.
void InitParameters(iplug::IEditorDelegate& delegate, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (IParam* param = delegate.GetParam(i)) InitParameter(*param, i);
  }
}

}  // namespace ulvaren::plugin
