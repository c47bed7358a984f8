#include "src/plugin/params/threshold_ceiling_link.h"

#include <algorithm>
#include <cmath>

#include "src/dsp/limiter/limiter_settings.h"
#include "src/plugin/params/params.h"

namespace ulvaren::plugin {
namespace {

// A difference below this is the same value seen through a normalised round trip.
constexpr double kMovedTolerance = 1e-6;

}  // namespace

LinkMove ComputeThresholdCeilingLink(const LinkEdit& edit) {
  const bool thresholdEdited = edit.editedIndex == kLimiterThreshold;
  const double lastEdited = thresholdEdited ? edit.lastThreshold : edit.lastCeiling;
  const double lastOther = thresholdEdited ? edit.lastCeiling : edit.lastThreshold;

  LinkMove move;
  move.otherIndex = thresholdEdited ? kLimiterCeiling : kLimiterThreshold;
  if (std::fabs(edit.otherValue - lastOther) > kMovedTolerance) {
    move.resyncOnly = true;
    move.newThreshold = thresholdEdited ? edit.editedValue : edit.otherValue;
    move.newCeiling = thresholdEdited ? edit.otherValue : edit.editedValue;
    return move;
  }

  // Both move by delta; the lower one may reach -30 dB, the upper one 0 dB.
  const double lowest = kLimiterMinLevelDb - std::min(edit.lastThreshold, edit.lastCeiling);
  const double highest = kLimiterMaxLevelDb - std::max(edit.lastThreshold, edit.lastCeiling);
  const double delta = std::max(lowest, std::min(highest, edit.editedValue - lastEdited));

  move.newThreshold = edit.lastThreshold + delta;
  move.newCeiling = edit.lastCeiling + delta;
  move.otherNewValue = thresholdEdited ? move.newCeiling : move.newThreshold;
  move.editedNewValue = thresholdEdited ? move.newThreshold : move.newCeiling;
  return move;
}

}  // namespace ulvaren::plugin
