/*
 * Turns --set text into values the controller accepts. ParseParameterSetting looks only at the
 * text. ResolveParameterSettings lists the controller's parameters once, matches each setting by
 * exact title and checks the value against the plain range and steps the controller reports.
 * ApplyParameterAssignments then sends the normalised results with setParamNormalized. Every check
 * fails by throwing ToolFailure, so resolution stops at the first bad setting.
 */
#include "tools/render/parameter_assignment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/vst3/strings.h"
#include "tools/tool_failure.h"

namespace ulvaren::tools {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// How far a typed value may sit from a range end or a step and still count as on it: well below
// any display precision, above the rounding of the normalised round trip.
constexpr double kRelativeTolerance = 1e-9;
// Stepped parameters with at most this many values list them in the error message.
constexpr int32 kMaxListedSteps = 16;

std::string Number(double value) {
  char text[48];
  // Ten significant digits with no trailing zeros, so 0.5 prints as "0.5" and messages stay short.
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

struct ParameterFacts {
  ParamID id;
  std::string title;
  int32 stepCount;
  int32 flags;
};

std::vector<ParameterFacts> ListParameters(IEditController* controller) {
  std::vector<ParameterFacts> list;
  const int32 count = controller->getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    ParameterInfo info{};
    if (controller->getParameterInfo(i, &info) != kResultOk) continue;
    // The UTF-16 title is cut at its length within the 128-unit field and converted to UTF-8, so
    // it compares directly with titles from the command line.
    list.push_back({info.id, vst3::Utf16ToUtf8({info.title, vst3::Utf16Length(info.title, kString128Units)}),
                    info.stepCount, info.flags});
  }
  return list;
}

[[noreturn]] void FailUnknown(const std::string& title, const std::vector<ParameterFacts>& known) {
  std::string message = "unknown parameter \"" + title + "\"; the plug-in's parameters are:";
  for (const auto& p : known) {
    // Hidden parameters can still be matched by title, but they are left out of this list.
    if ((p.flags & ParameterInfo::kIsHidden) == 0) message += "\n  " + p.title;
  }
  FailUsage(message);
}

ParameterAssignment Resolve(IEditController* controller, const ParameterFacts& p, double value) {
  const std::string what = "\"" + p.title + "\"";
  if ((p.flags & ParameterInfo::kIsReadOnly) != 0) FailUsage(what + " is read-only");
  // The range ends come from the controller's mapping of 0 and 1. They are swapped when the
  // mapping falls, so a reversed range is still checked.
  double low = controller->normalizedParamToPlain(p.id, 0.0);
  double high = controller->normalizedParamToPlain(p.id, 1.0);
  if (low > high) std::swap(low, high);
  // The slack scales with the larger range end, with a floor of 1: for a range of -60 to 0 it is
  // 60e-9.
  const double slack = kRelativeTolerance * std::max({1.0, std::fabs(low), std::fabs(high)});
  if (!(value >= low - slack && value <= high + slack))
    FailUsage(what + " takes values from " + Number(low) + " to " + Number(high) + "; " + Number(value) +
              " is out of range");

  if (p.stepCount > 0) {
    // Rounds to the nearest of stepCount+1 grid points. With stepCount 4 and a normalised value of
    // 0.3, 0.3*4 = 1.2 rounds to 1, giving 0.25. The value passes only if 0.25 maps back to within
    // slack of the typed value.
    const ParamValue nearest =
        std::round(controller->plainParamToNormalized(p.id, value) * p.stepCount) / p.stepCount;
    if (std::fabs(controller->normalizedParamToPlain(p.id, nearest) - value) > slack) {
      std::string message = what + " takes ";
      // Up to 16 steps, which is 17 values, are listed in full; larger parameters get only their
      // count of steps.
      if (p.stepCount <= kMaxListedSteps) {
        message += "one of";
        for (int32 k = 0; k <= p.stepCount; ++k)
          message += (k == 0 ? " " : ", ") + Number(controller->normalizedParamToPlain(p.id, double(k) / p.stepCount));
      } else {
        message += std::to_string(p.stepCount + 1) + " steps";
      }
      FailUsage(message + "; " + Number(value) + " is not one of them");
    }
  }

  const ParamValue normalized = controller->plainParamToNormalized(p.id, value);
  // The negated test also fails when the plug-in's mapping yields NaN.
  if (!(normalized >= -slack && normalized <= 1.0 + slack))
    FailUsage("the plug-in maps " + Number(value) + " of " + what + " outside its range");
  // The clamp removes any overshoot within the slack, so the controller receives a value from 0 to
  // 1.
  return {p.id, p.title, value, std::clamp(normalized, 0.0, 1.0)};
}

}  // namespace

ParameterSetting ParseParameterSetting(std::string_view text) {
  // Splitting at the last '=' lets a title contain '=': "A=B=3" gives the title "A=B" and the
  // value 3.
  const auto equals = text.rfind('=');
  if (equals == std::string_view::npos)
    FailUsage("--set takes \"Parameter Name=value\", not \"" + std::string(text) + "\"");
  ParameterSetting setting;
  // The title is not trimmed and must match exactly, spaces included; only the value is trimmed.
  setting.title = std::string(text.substr(0, equals));
  if (setting.title.empty()) FailUsage("--set \"" + std::string(text) + "\" names no parameter");
  const std::string value = Trimmed(text.substr(equals + 1));
  if (value.empty()) FailUsage("--set \"" + std::string(text) + "\" gives no value");
  char* end = nullptr;
  setting.plainValue = std::strtod(value.c_str(), &end);
  // strtod must consume the whole trimmed value, so trailing text such as "3dB" fails.
  if (end != value.c_str() + value.size())
    FailUsage("the value of \"" + setting.title + "\" must be a number, not \"" + value + "\"");
  // strtod accepts "inf" and "nan", which is why this separate check is needed.
  if (!std::isfinite(setting.plainValue))
    FailUsage("the value of \"" + setting.title + "\" must be a finite number, not \"" + value + "\"");
  return setting;
}

std::vector<ParameterAssignment> ResolveParameterSettings(IEditController* controller,
                                                          const std::vector<ParameterSetting>& settings) {
  if (settings.empty()) return {};
  const std::vector<ParameterFacts> known = ListParameters(controller);
  std::vector<ParameterAssignment> assignments;
  for (const auto& setting : settings) {
    // When two parameters share a title, the first one listed wins.
    const auto match = std::find_if(known.begin(), known.end(), [&](const auto& p) { return p.title == setting.title; });
    if (match == known.end()) FailUnknown(setting.title, known);
    assignments.push_back(Resolve(controller, *match, setting.plainValue));
  }
  return assignments;
}

void ApplyParameterAssignments(IEditController* controller, const std::vector<ParameterAssignment>& assignments) {
  for (const auto& a : assignments) {
    // The first refusal throws, and any assignments before it stay applied.
    if (controller->setParamNormalized(a.id, a.normalized) != kResultOk)
      FailInput("the plug-in refused " + Number(a.plainValue) + " for \"" + a.title + "\"");
  }
}

}  // namespace ulvaren::tools
