#pragma once
// The processors' settings records built from the parameters' plain values. [audio] (once per
// block) and [reset]; nothing allocates.

#include "framework/iplug/editor_delegate.h"
#include "src/dsp/limiter/limiter_settings.h"
#include "src/dsp/smoother/smoother_settings.h"
#include "src/dsp/width/width_settings.h"
#include "src/plugin/params/params.h"

namespace ulvaren::plugin {

// Every parameter's value, one atomic load each.
ParameterValues ReadParameterValues(const iplug::IEditorDelegate& delegate);

// Percentages divided by 100 in double, every field then stored in single precision.
SmootherSettings BuildSmootherSettings(const ParameterValues& values);
// Width / 100; the mode truncated toward zero and limited to 0..2.
WidthSettings BuildWidthSettings(const ParameterValues& values);
LimiterSettings BuildLimiterSettings(const ParameterValues& values);

// The latency the plug-in reports: the Limiter's lookahead length while Lookahead or True Peak
// is on, else 0.
int LatencyFor(const ParameterValues& values, int lookaheadLength);

}  // namespace ulvaren::plugin
