// The texts of the Width section's decision readout for each channel count, mode and decision.

#include <gtest/gtest.h>

#include <climits>

#include "src/dsp/width/width_settings.h"
#include "src/plugin/params/width_decision.h"

namespace ulvaren::plugin {
namespace {

// Each case gives DescribeWidthDecision an output count, the selected mode and the decided mode,
// and names the label and value texts it must return.
TEST(WidthDecision, EachConditionGivesItsTexts) {
  struct Case {
    int outputs, mode, decided;
    const char* label;
    const char* value;
  };
  // By the table: fewer than two outputs (1 or 0) read as an inert mono track whatever the modes;
  // with two, a fixed Mono or Stereo mode shows its own label and an empty value even when the
  // decision disagrees; Auto shows listening while the decision is still Auto, otherwise chose
  // with MONO only for a Mono decision and STEREO for any other value, INT_MIN and INT_MAX
  // included.
  const Case kCases[] = {
      {1, kWidthModeAuto, kWidthModeMono, "mono track:", "inert"},
      {0, kWidthModeStereo, kWidthModeStereo, "mono track:", "inert"},
      {2, kWidthModeMono, kWidthModeMono, "from mono", ""},
      {2, kWidthModeStereo, kWidthModeStereo, "narrow or wide", ""},
      {2, kWidthModeStereo, kWidthModeAuto, "narrow or wide", ""},
      {2, kWidthModeAuto, kWidthModeAuto, "listening", ""},
      {2, kWidthModeAuto, kWidthModeMono, "chose", "MONO"},
      {2, kWidthModeAuto, kWidthModeStereo, "chose", "STEREO"},
      // Decisions that are no mode read as stereo.
      {2, kWidthModeAuto, 3, "chose", "STEREO"},
      {2, kWidthModeAuto, -1, "chose", "STEREO"},
      {2, kWidthModeAuto, INT_MIN, "chose", "STEREO"},
      {2, kWidthModeStereo, INT_MAX, "narrow or wide", ""},
  };
  for (const Case& c : kCases) {
    // Label and value come back as a pair and are compared as text.
    const auto [label, value] = DescribeWidthDecision(c.outputs, c.mode, c.decided);
    EXPECT_EQ(label, c.label) << c.outputs << " " << c.mode << " " << c.decided;
    EXPECT_EQ(value, c.value) << c.outputs << " " << c.mode << " " << c.decided;
  }
}

}  // namespace
}  // namespace ulvaren::plugin
