#pragma once
// Whether the parameters have moved away from the current preset: a snapshot of the values taken
// when the preset was loaded, saved or restored, and the modified mark the idle handler keeps.
//
// [host-call lock]: state restores, preset operations and the idle tick all hold it, so they
// never overlap, whatever thread each runs on. The refresh request is an atomic flag all the
// same, raised by the first two and taken by exchange at the tick.

#include <atomic>
#include <vector>

namespace ulvaren::plugin {

// The plain values of all parameters in index order; empty = nothing to compare against.
using ParameterSnapshot = std::vector<double>;

// True at the first index where |value - snapshot| > max(|value|, 1) * 1e-6. An empty snapshot,
// or one of another length, never differs.
bool DiffersFromSnapshot(const ParameterSnapshot& snapshot, const ParameterSnapshot& values);

class PresetModifiedState {
 public:
  // A state restore, a preset load or a preset save: the snapshot is emptied, the mark cleared,
  // and the next Tick takes a new snapshot and sets the mark to restoredModified.
  void RequestSnapshot(bool restoredModified);

  // Every idle tick, with the current values and whether a preset is current. True when this tick
  // set the mark (the editor then redraws).
  bool Tick(const ParameterSnapshot& values, bool hasPresetName);

  // The mark as saved in the state chunk and shown by the preset bar.
  bool IsModified() const { return mPresetModified || mRestoredModified; }
  // A snapshot was asked for and the next Tick takes it (the current preset may have changed).
  bool IsSnapshotPending() const { return mSnapshotRefresh.load(std::memory_order_acquire); }
  bool IsPresetModified() const { return mPresetModified; }
  const ParameterSnapshot& Snapshot() const { return mParamSnapshot; }

 private:
  ParameterSnapshot mParamSnapshot;
  bool mPresetModified = false;
  bool mRestoredModified = false;
  std::atomic<bool> mSnapshotRefresh{false};
};

}  // namespace ulvaren::plugin
