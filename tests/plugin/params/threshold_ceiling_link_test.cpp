/*
 * Checks ComputeThresholdCeilingLink. It moves the unedited one of Limiter Threshold and Limiter
 * Ceiling by as much as the edit, cutting the move short so both stay within -30 to 0 dB, and
 * reports only a resync when the other has changed since it was last seen.
 */
#include "src/plugin/params/threshold_ceiling_link.h"

#include <gtest/gtest.h>

#include "src/plugin/params/params.h"

namespace ulvaren::plugin {
namespace {

TEST(ThresholdCeilingLink, BothMoveByTheEditWithinTheRange) {
  struct Case {
    const char* what;
    LinkEdit edit;
    double other, edited;  // new values
  };
  // Each edit gives the edited index, its new value, the other's value now, then Threshold and
  // Ceiling as last seen. In the second case, Threshold going from -6 to -28 would take Ceiling to
  // -32, so the move is limited to -20: Ceiling -30, Threshold -26.
  const Case kCases[] = {
      {"threshold -6 -> -8 moves ceiling -1 -> -3", {kLimiterThreshold, -8.0, -1.0, -6.0, -1.0}, -3.0, -8.0},
      {"delta -22 limited to -20", {kLimiterThreshold, -28.0, -10.0, -6.0, -10.0}, -30.0, -26.0},
      {"delta +2 limited to +0.3", {kLimiterThreshold, 0.0, -0.3, -2.0, -0.3}, 0.0, -1.7},
      {"ceiling edited", {kLimiterCeiling, -4.0, -10.0, -10.0, -1.0}, -13.0, -4.0},
      {"ceiling edited to the floor", {kLimiterCeiling, -30.0, -12.0, -12.0, -3.0}, -30.0, -21.0},
      {"no move", {kLimiterCeiling, -3.0, -12.0, -12.0, -3.0}, -12.0, -3.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const LinkMove m = ComputeThresholdCeilingLink(c.edit);
    EXPECT_FALSE(m.resyncOnly);
    EXPECT_EQ(m.otherIndex, c.edit.editedIndex == kLimiterThreshold ? kLimiterCeiling : kLimiterThreshold);
    EXPECT_NEAR(m.otherNewValue, c.other, 1e-12);
    EXPECT_NEAR(m.editedNewValue, c.edited, 1e-12);
    const bool thresholdEdited = c.edit.editedIndex == kLimiterThreshold;
    EXPECT_NEAR(m.newThreshold, thresholdEdited ? c.edited : c.other, 1e-12);
    EXPECT_NEAR(m.newCeiling, thresholdEdited ? c.other : c.edited, 1e-12);
  }
}

TEST(ThresholdCeilingLink, OtherMovedByAutomationOnlyResynchronises) {
  // Ceiling was -1 when last seen; automation took it to -4 since.
  const LinkMove m = ComputeThresholdCeilingLink({kLimiterThreshold, -8.0, -4.0, -6.0, -1.0});
  // A resync keeps the edited value and the automated value as they stand.
  EXPECT_TRUE(m.resyncOnly);
  EXPECT_EQ(m.newThreshold, -8.0);
  EXPECT_EQ(m.newCeiling, -4.0);

  // A difference within 1e-6 is the same value.
  EXPECT_FALSE(ComputeThresholdCeilingLink({kLimiterCeiling, -2.0, -6.0000005, -6.0, -1.0}).resyncOnly);
  EXPECT_TRUE(ComputeThresholdCeilingLink({kLimiterCeiling, -2.0, -6.000002, -6.0, -1.0}).resyncOnly);
}

}  // namespace
}  // namespace ulvaren::plugin
