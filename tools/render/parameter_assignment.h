#pragma once
// `--set "Title=value"`: the parameter found by its exact title, the plain value checked
// against the range the controller gives and turned into the normalised value by the controller.

#include <string>
#include <string_view>
#include <vector>

#include "framework/vst3/edit_controller.h"

namespace ulvaren::tools {

// One --set as written: the title and the plain value.
struct ParameterSetting {
  std::string title;
  double plainValue = 0.0;
};

// Splits "Title=value" at its last '='; throws ToolFailure (usage) for a missing title, a missing
// or non-numeric value, or a value that is not finite.
ParameterSetting ParseParameterSetting(std::string_view text);

struct ParameterAssignment {
  Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
  std::string title;
  double plainValue = 0.0;
  Steinberg::Vst::ParamValue normalized = 0.0;
};

// Resolves every setting against the controller's parameters, in order (a later setting of the
// same parameter wins when applied). Throws ToolFailure (usage) for an unknown title, a read-only
// parameter, or a value outside the parameter's range or between its steps.
std::vector<ParameterAssignment> ResolveParameterSettings(Steinberg::Vst::IEditController* controller,
                                                          const std::vector<ParameterSetting>& settings);

// setParamNormalized for each; throws ToolFailure (bad input) when the plug-in refuses one.
void ApplyParameterAssignments(Steinberg::Vst::IEditController* controller,
                               const std::vector<ParameterAssignment>& assignments);

}  // namespace ulvaren::tools
