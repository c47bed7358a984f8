/*
 * Checks the display texts: sample values through each parameter's GetDisplay, and the six display
 * functions at values far past any range, whose texts must stay non-empty and within
 * kDisplayTextLimit.
 */
#include "src/plugin/params/display_texts.h"

#include <gtest/gtest.h>

#include "tests/plugin/plugin_test_support.h"

namespace ulvaren::plugin {
namespace {

// One parameter, a plain value, and the exact text it must show.
struct Case {
  int index;
  double value;
  const char* text;
};

// Through the parameters, so that each one is bound to its display function.
constexpr Case kCases[] = {
    {kLimiterThreshold, -30.0, "-30.0 dB"},
    {kLimiterCeiling, -0.30000001192092896, "-0.3 dB"},
    {kLimiterCeiling, 0.0, "0.0 dB"},
    {kNode1Threshold, 12.0, "+12.0 dB"},
    {kNode6Threshold, 0.0, "+0.0 dB"},
    {kWidth, -100.0, "-100"},
    {kWidth, 0.0, "0"},
    {kWidth, 0.5, "+1"},
    {kWidth, -0.5, "-1"},
    {kWidth, 0.49, "0"},
    {kWidth, 100.0, "+100"},
    {kNode1Freq, 20.0, "20 Hz"},
    {kNode3Freq, 999.4, "999 Hz"},
    {kNode3Freq, 999.6, "1000 Hz"},
    {kNode3Freq, 1000.0, "1.00 kHz"},
    {kNode4Freq, 9999.9, "10.00 kHz"},
    {kNode5Freq, 10000.0, "10.0 kHz"},
    {kNode6Freq, 20000.0, "20.0 kHz"},
    {kSmootherAttack, 0.5, "0.5 ms"},
    {kSmootherAttack, 9.96, "10.0 ms"},
    {kSmootherAttack, 10.0, "10 ms"},
    {kSmootherAttack, 44.79999923706055, "45 ms"},
    {kSmootherRelease, 500.0, "500 ms"},
    {kSmootherDetail, 60.00000238418579, "60 %"},
    {kSmootherDepth, 0.0, "0 %"},
    {kNode1Depth, 100.0, "100 %"},
    {kNode1Q, 1.0, "1.00"},
    {kNode2Q, 0.3, "0.30"},
    {kNode6Q, 8.0, "8.00"},
    {kBypass, 0.0, "off"},
    {kLimiterLink, 1.0, "on"},
    {kNode3On, 1.0, "on"},
    {kWidthMode, 0.0, "AUTO"},
    {kWidthMode, 1.0, "STEREO"},
    {kWidthMode, 2.0, "MONO"},
};

// Values sit on both sides of each switch: 999.6 Hz rounds to 1000 Hz but stays in Hz, 1000
// switches to kHz with two decimals and 10000 to one decimal; Width 0.5 shows +1 and 0.49 shows 0.
TEST(DisplayTexts, EveryDisplayAndItsBoundaries) {
  test::ParameterList params;
  for (const auto& c : kCases) {
    WDL_String text;
    // false: the value is plain, not normalised.
    params[c.index].GetDisplay(c.value, false, text);
    EXPECT_STREQ(text.Get(), c.text) << params[c.index].GetName() << " at " << c.value;
  }
}

TEST(DisplayTexts, StayWithinTheLimitForAnyValue) {
  using Display = void (*)(double, WDL_String&);
  constexpr Display kDisplays[] = {DisplayPercent,         DisplayMilliseconds, DisplayFrequency,
                                   DisplaySignedDecibels, DisplayDecibels,     DisplaySignedInteger};
  for (Display display : kDisplays) {
    // 1e19 is already past the largest 64-bit integer.
    for (double value : {1e300, -1e300, 1e19, -1e19}) {
      WDL_String text;
      display(value, text);
      EXPECT_LE(text.GetLength(), kDisplayTextLimit);
      EXPECT_GT(text.GetLength(), 0);
    }
  }
  WDL_String text;
  // Even far past any range, a positive signed integer keeps its plus sign.
  DisplaySignedInteger(1e300, text);
  EXPECT_EQ(text.Get()[0], '+');
}

}  // namespace
}  // namespace ulvaren::plugin
