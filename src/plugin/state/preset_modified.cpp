/*
 * Tracks whether parameters have moved off the preset's snapshot. RequestSnapshot clears the mark
 * and raises the flag. The next Tick stores the values as the snapshot. Later ticks compare
 * against it until the mark is set.
 */
#include "src/plugin/state/preset_modified.h"

#include <algorithm>
#include <cmath>

namespace ulvaren::plugin {
namespace {

// A change smaller than this share of the value (or of 1, below 1) is a rounding, not an edit.
constexpr double kRelativeTolerance = 1e-6;

}  // namespace

bool DiffersFromSnapshot(const ParameterSnapshot& snapshot, const ParameterSnapshot& values) {
  if (snapshot.empty() || snapshot.size() != values.size()) return false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    // With v = 200 the allowed drift is 2e-4, so a snapshot of 200.0001 still counts as equal.
    // With v = 0.5 the floor of 1 gives 1e-6.
    if (std::fabs(v - snapshot[i]) > std::max(std::fabs(v), 1.0) * kRelativeTolerance) return true;
  }
  return false;
}

void PresetModifiedState::RequestSnapshot(bool restoredModified) {
  mRestoredModified = restoredModified;
  mParamSnapshot.clear();
  mPresetModified = false;
  mSnapshotRefresh.store(true, std::memory_order_release);
}

bool PresetModifiedState::Tick(const ParameterSnapshot& values, bool hasPresetName) {
  if (mSnapshotRefresh.exchange(false, std::memory_order_acq_rel)) {
    mParamSnapshot = values;
    // The restored mark moves into mPresetModified, so IsModified reads the same across this tick.
    mPresetModified = mRestoredModified;
    mRestoredModified = false;
    return false;
  }
  // Once set, the mark stays until the next RequestSnapshot.
  if (mPresetModified || !hasPresetName) return false;
  mPresetModified = DiffersFromSnapshot(mParamSnapshot, values);
  return mPresetModified;
}

}  // namespace ulvaren::plugin
