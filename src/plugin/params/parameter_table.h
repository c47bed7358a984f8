#pragma once
// The 45 parameters: name, kind, range, default, step, unit, shape and display of each, and the
// framework calls that define them. Used while the instance is being constructed (under the
// factory's creation lock), before any other thread knows it.

#include <string>

#include "framework/iplug/editor_delegate.h"
#include "framework/iplug/param.h"
#include "src/plugin/params/params.h"

namespace ulvaren::plugin {

enum class ParameterKind { kTwoState, kThreeState, kContinuous };

// How a value becomes text: the framework's own texts ("off"/"on", "AUTO"...), its default number
// format (kNumber), or one of the display functions.
enum class DisplayKind { kTexts, kNumber, kPercent, kMilliseconds, kFrequency, kSignedDecibels, kDecibels, kSignedInteger };

struct ParameterDescription {
  std::string name;
  ParameterKind kind = ParameterKind::kContinuous;
  double defaultValue = 0.0;
  double min = 0.0;
  double max = 1.0;
  double step = 1.0;
  iplug::IParam::EParamUnit unit = iplug::IParam::kUnitCustom;
  iplug::IParam::Shape::EKind shape = iplug::IParam::Shape::kLinear;
  DisplayKind display = DisplayKind::kTexts;
};

// The row of one index 0..kNumParams-1. The Smoother's defaults come from a default-constructed
// SmootherSettings (single-precision values widened, percentages times 100 in double), the
// Limiter's threshold and ceiling from a default-constructed LimiterSettings.
ParameterDescription DescribeParameter(int index);

// Defines the parameter through InitBool, InitEnum or InitDouble.
void InitParameter(iplug::IParam& param, int index);
// InitParameter for the indices first..last (both included) of the delegate's parameters.
void InitParameters(iplug::IEditorDelegate& delegate, int first, int last);

}  // namespace ulvaren::plugin
