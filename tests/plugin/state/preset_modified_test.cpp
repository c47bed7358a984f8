/*
 * Tests the preset-modified mark. DiffersFromSnapshot compares the current values with a snapshot
 * within a relative tolerance; PresetModifiedState takes its snapshot at the tick after
 * RequestSnapshot and sets the mark at the first later tick whose values differ while a preset
 * name is present. The mark stays until the next request, and a mark restored through
 * RequestSnapshot(true) reaches IsPresetModified at the next tick.
 */
#include "src/plugin/state/preset_modified.h"

#include <gtest/gtest.h>

namespace ulvaren::plugin {
namespace {

// Worked from the table: at 1000 the tolerance is 1e-3, so +0.0009 is no edit and +0.0011 is one;
// at -30 it is 3e-5, so changes of 2e-5 and 4e-5 fall on either side; at 0 it is 1e-6.
TEST(PresetModified, ChangesBelowAMillionthOfTheValueAreNotEdits) {
  struct Case {
    double from, to;
    bool differs;
  };
  // The tolerance is max(|value|, 1) * 1e-6 of the new value.
  constexpr Case kCases[] = {
      {0.0, 0.9e-6, false},     {0.0, 1.1e-6, true},         {0.5, 0.5 + 0.9e-6, false},
      {0.5, 0.5 - 1.1e-6, true}, {1000.0, 1000.0009, false}, {1000.0, 1000.0011, true},
      {-30.0, -30.00002, false}, {-30.0, -30.00004, true},   {20000.0, 20000.019, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DiffersFromSnapshot({1.0, c.from, 2.0}, {1.0, c.to, 2.0}), c.differs) << c.from << " -> " << c.to;
  }
  // An empty snapshot never differs, nor does one of another size, even though its first value
  // changed.
  EXPECT_FALSE(DiffersFromSnapshot({}, {1.0, 2.0}));
  EXPECT_FALSE(DiffersFromSnapshot({1.0}, {5.0, 2.0}));
}

TEST(PresetModified, MarkIsSetByAnEditAndClearedOnlyByTheNextSnapshot) {
  PresetModifiedState state;
  const ParameterSnapshot preset = {0.0, 50.0, -6.0};

  // The snapshot is taken at the next tick, which itself reports no new mark.
  state.RequestSnapshot(false);
  EXPECT_FALSE(state.Tick(preset, true));  // takes the snapshot
  EXPECT_EQ(state.Snapshot(), preset);

  struct Step {
    ParameterSnapshot values;
    bool hasName;
    bool newlyMarked, modified;
  };
  // Tick returns true only on the tick that first sets the mark; later differing ticks return
  // false.
  const Step kSteps[] = {
      {{0.0, 50.00004, -6.0}, true, false, false},  // a rounding
      {{0.0, 51.0, -6.0}, false, false, false},     // no preset name: never marked
      {{0.0, 51.0, -6.0}, true, true, true},
      {{0.0, 50.0, -6.0}, true, false, true},       // turning back does not clear
  };
  for (const auto& s : kSteps) {
    EXPECT_EQ(state.Tick(s.values, s.hasName), s.newlyMarked);
    EXPECT_EQ(state.IsModified(), s.modified);
  }

  // A new request clears the mark and the snapshot at once; the next tick snapshots the edited
  // values, so they count as the preset and are not marked.
  state.RequestSnapshot(false);
  EXPECT_FALSE(state.IsModified());
  EXPECT_TRUE(state.Snapshot().empty());
  EXPECT_FALSE(state.Tick({0.0, 51.0, -6.0}, true));
  EXPECT_FALSE(state.IsModified());
}

TEST(PresetModified, RestoredMarkCarriesOverAtTheNextTick) {
  PresetModifiedState state;
  // A true argument makes IsModified true at once; IsPresetModified follows only after the tick.
  state.RequestSnapshot(true);
  EXPECT_TRUE(state.IsModified());  // saved again before the tick: still modified
  EXPECT_FALSE(state.IsPresetModified());
  EXPECT_FALSE(state.Tick({1.0, 2.0}, true));
  EXPECT_TRUE(state.IsPresetModified());
  EXPECT_TRUE(state.IsModified());

  // Without a snapshot (none requested yet) nothing is ever marked.
  PresetModifiedState fresh;
  EXPECT_FALSE(fresh.Tick({1.0, 2.0}, true));
  EXPECT_FALSE(fresh.Tick({9.0, 9.0}, true));
  EXPECT_FALSE(fresh.IsModified());
}

}  // namespace
}  // namespace ulvaren::plugin
