/*
 * Tests IParam's value model. It covers mapping between real and normalised values for linear and
 * exponential shapes, constraining raw input by type and step, and setting through the normalised
 * path. It also covers repairing bad init arguments, formatting values as display text and parsing
 * text back. Table-driven tests build fresh params with the Init calls and compare them with
 * hand-computed results, while SCOPED_TRACE tags each failure with its case.
 */
#include "framework/iplug/param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace iplug {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Worked exponential midpoints: sqrt(20 * 20000) = sqrt(400000) ≈ 632.4555, and sqrt(0.5 * 50) =
// sqrt(25) = 5.
struct RangeCase {
  double min, max;
  bool exp;
  double expectedMidpoint;  // value at normalised 0.5
};

// Midpoints: the arithmetic mean for the linear shape, sqrt(min * max) for the exponential one.
constexpr RangeCase kRanges[] = {
    {0.0, 100.0, false, 50.0},
    {-30.0, 0.0, false, -15.0},
    {-100.0, 100.0, false, 0.0},
    {20.0, 20000.0, true, 632.45553203367586640},
    {0.5, 50.0, true, 5.0},
    {10.0, 500.0, true, 70.710678118654752440},
    {0.3, 8.0, true, 1.5491933384829667541},
};

// Uses min as the default and a step of 0. The exponential case needs the full argument list only
// to reach the shape argument.
void InitRange(IParam& p, const RangeCase& c) {
  if (c.exp) {
    p.InitDouble("p", c.min, c.min, c.max, 0.0, "", IParam::kFlagsNone, "", IParam::ShapeExp());
  } else {
    p.InitDouble("p", c.min, c.min, c.max, 0.0);
  }
}

TEST(IParamShape, NormalisedRoundTripAndMidpoint) {
  for (const auto& c : kRanges) {
    IParam p;
    InitRange(p, c);
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.exp ? " exp" : " linear"));
    for (int i = 0; i <= 1000; ++i) {
      const double x = i / 1000.0;
      EXPECT_NEAR(p.ToNormalized(p.FromNormalized(x)), x, 1e-12);
    }
    // The tolerance is 1e-9 absolute below magnitude 1 and relative above it, for example about
    // 6.3e-7 for the 632.46 midpoint.
    EXPECT_NEAR(p.FromNormalized(0.5), c.expectedMidpoint, 1e-9 * std::max(1.0, std::fabs(c.expectedMidpoint)));
    EXPECT_DOUBLE_EQ(p.FromNormalized(0.0), c.min);
    EXPECT_DOUBLE_EQ(p.FromNormalized(1.0), c.max);
  }
}

// Normalised inputs outside 0..1 clip to the range ends, but NaN yields the default 100 rather
// than either end. ToNormalized clips the same way and maps NaN to the default's position.
TEST(IParamShape, NormalisedInputsOutsideTheRange) {
  IParam p;
  p.InitDouble("Freq", 100.0, 20.0, 20000.0, 0.1, "", IParam::kFlagsNone, "", IParam::ShapeExp());
  EXPECT_DOUBLE_EQ(p.FromNormalized(-0.5), 20.0);
  EXPECT_DOUBLE_EQ(p.FromNormalized(7.0), 20000.0);
  EXPECT_DOUBLE_EQ(p.FromNormalized(kNaN), 100.0);
  EXPECT_DOUBLE_EQ(p.ToNormalized(1e9), 1.0);
  EXPECT_DOUBLE_EQ(p.ToNormalized(-5.0), 0.0);
  EXPECT_DOUBLE_EQ(p.ToNormalized(kNaN), p.ToNormalized(100.0));

  // An exponential shape over a range that reaches 0 cannot exist: it acts linear.
  IParam zeroBased;
  zeroBased.InitDouble("z", 0.0, 0.0, 10.0, 0.0, "", IParam::kFlagsNone, "", IParam::ShapeExp());
  // With min 0 the geometric mean would be 0, so the expected 5.0 is the linear midpoint of 0..10.
  EXPECT_DOUBLE_EQ(zeroBased.FromNormalized(0.5), 5.0);
}

enum class Kind { kBool, kEnum3, kDouble, kSteppedDouble };

// The defaults chosen here (true, 1, 25 and 1.0) are what non-finite inputs must fall back to in
// the constrain table.
IParam& Make(IParam& p, Kind kind) {
  switch (kind) {
    case Kind::kBool: p.InitBool("b", true); break;
    case Kind::kEnum3: p.InitEnum("e", 1, {"AUTO", "STEREO", "MONO"}); break;
    case Kind::kDouble: p.InitDouble("d", 25.0, 0.0, 100.0, 0.1); break;
    case Kind::kSteppedDouble: p.InitDouble("s", 1.0, -2.0, 2.0, 0.5, "", IParam::kFlagStepped); break;
  }
  return p;
}

TEST(IParamConstrain, ClipsRoundsStepsAndReplacesNonFinite) {
  struct Case {
    Kind kind;
    double in, expected;
  };
  // Rounding goes half-up to the nearest step, so bool 0.5 becomes 1 and enum 1.5 becomes 2. The
  // stepped double counts steps from min: 1.3 is (1.3+2)/0.5 = 6.6 steps, rounded to 7, giving
  // 1.5. Likewise -1.74 is 0.52 steps, rounded to 1, giving -1.5. Infinities, like NaN, give the
  // default rather than the clipped end.
  const Case kCases[] = {
      {Kind::kBool, 0.49, 0.0},  {Kind::kBool, 0.5, 1.0},       {Kind::kBool, 3.0, 1.0},
      {Kind::kBool, -1.0, 0.0},  {Kind::kBool, kNaN, 1.0},      {Kind::kEnum3, 1.4, 1.0},
      {Kind::kEnum3, 1.5, 2.0},  {Kind::kEnum3, 2.9, 2.0},      {Kind::kEnum3, 7.0, 2.0},
      {Kind::kEnum3, -0.7, 0.0}, {Kind::kEnum3, kInf, 1.0},     {Kind::kDouble, 33.333, 33.333},
      {Kind::kDouble, 150.0, 100.0}, {Kind::kDouble, -5.0, 0.0}, {Kind::kDouble, kNaN, 25.0},
      {Kind::kDouble, -kInf, 25.0},  {Kind::kSteppedDouble, 1.3, 1.5}, {Kind::kSteppedDouble, -1.74, -1.5},
      {Kind::kSteppedDouble, 9.0, 2.0}, {Kind::kSteppedDouble, kNaN, 1.0},
  };
  for (const auto& c : kCases) {
    IParam p;
    Make(p, c.kind);
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " in " << c.in);
    EXPECT_DOUBLE_EQ(p.Constrain(c.in), c.expected);
    p.Set(c.in);
    EXPECT_DOUBLE_EQ(p.Value(), c.expected);
  }
}

TEST(IParamValue, SetNormalizedGoesThroughShapeAndSteps) {
  IParam freq;
  freq.InitDouble("Freq", 100.0, 20.0, 20000.0, 0.1, "", IParam::kFlagsNone, "", IParam::ShapeExp(),
                  IParam::kUnitFrequency);
  freq.SetNormalized(0.5);
  EXPECT_NEAR(freq.Value(), 632.455532, 1e-6);
  EXPECT_NEAR(freq.GetNormalized(), 0.5, 1e-12);
  freq.SetNormalized(kNaN);
  EXPECT_DOUBLE_EQ(freq.Value(), 100.0);

  IParam mode;
  mode.InitEnum("Width Mode", 0, {"AUTO", "STEREO", "MONO"});
  EXPECT_EQ(mode.GetStepCount(), 2);
  mode.SetNormalized(0.74);  // 1.48 -> 1
  EXPECT_DOUBLE_EQ(mode.Value(), 1.0);
  // The stored value is snapped to index 1, so the normalised reading is 1/2 = 0.5, not the 0.74
  // that was set.
  EXPECT_DOUBLE_EQ(mode.GetNormalized(), 0.5);
  mode.SetToDefault();
  EXPECT_DOUBLE_EQ(mode.Value(), 0.0);
}

TEST(IParamInit, DefaultsAndDamagedRangesAreMadeSound) {
  IParam reversed;
  // A reversed range is swapped to -10..10, and the default 50 is clipped to the new max before it
  // becomes the value.
  reversed.InitDouble("r", 50.0, 10.0, -10.0, 1.0);
  EXPECT_DOUBLE_EQ(reversed.GetMin(), -10.0);
  EXPECT_DOUBLE_EQ(reversed.GetMax(), 10.0);
  EXPECT_DOUBLE_EQ(reversed.GetDefault(), 10.0);
  EXPECT_DOUBLE_EQ(reversed.Value(), 10.0);

  IParam notANumber;
  // Only finiteness is checked. Whatever repair Init applies to a NaN default, min and step,
  // neither the value nor a normalised position may come out NaN.
  notANumber.InitDouble("n", kNaN, kNaN, 5.0, kNaN);
  EXPECT_TRUE(std::isfinite(notANumber.Value()));
  EXPECT_TRUE(std::isfinite(notANumber.ToNormalized(3.0)));

  IParam on;
  on.InitBool("On", true);
  EXPECT_DOUBLE_EQ(on.GetDefault(), 1.0);
  EXPECT_DOUBLE_EQ(on.GetDefault(true), 1.0);
  EXPECT_EQ(on.GetStepCount(), 1);
  EXPECT_STREQ(on.GetName(), "On");
}

std::string Display(const IParam& p, double value, bool normalized = false, bool withText = true) {
  WDL_String text;
  p.GetDisplay(value, normalized, text, withText);
  return text.Get();
}

TEST(IParamDisplay, TextsAndStepPrecisionWithoutDisplayFunction) {
  IParam onOff, mode, q, threshold, width, quarter, continuous;
  onOff.InitBool("Bypass", false);
  mode.InitEnum("Width Mode", 0, {"AUTO", "STEREO", "MONO"});
  q.InitDouble("Q", 1.0, 0.3, 8.0, 0.01, "", IParam::kFlagsNone, "", IParam::ShapeExp());
  threshold.InitDouble("Threshold", 12.0, 0.0, 12.0, 0.1);
  width.InitDouble("Width", 0.0, -100.0, 100.0, 1.0);
  quarter.InitDouble("Quarter", 0.0, 0.0, 4.0, 0.25);
  continuous.InitDouble("Continuous", 0.0, -1.0, 1.0, 0.0);

  struct Case {
    const IParam* param;
    double value;
    bool normalized;
    bool withText;
    const char* expected;
  };
  // Without a display function, decimals follow the step: 0.01 and 0.25 show two, 0.1 shows one,
  // 1.0 shows none, and a step of 0 shows two. Rounding gives no negative zero, so -0.4 shows 0.
  // NaN shows the default, and a normalised value is mapped first, so 0.5 on the enum is STEREO.
  // With withText false, the number is printed instead of the bool or enum text.
  const Case kCases[] = {
      {&onOff, 0.0, false, true, "off"},     {&onOff, 1.0, false, true, "on"},
      {&onOff, 0.7, false, true, "on"},      {&onOff, 1.0, false, false, "1"},
      {&mode, 0.0, false, true, "AUTO"},     {&mode, 2.0, false, true, "MONO"},
      {&mode, 0.5, true, true, "STEREO"},    {&mode, 2.0, false, false, "2"},
      {&q, 1.0, false, true, "1.00"},        {&q, 0.3, false, true, "0.30"},
      {&q, 1.0, true, true, "8.00"},         {&threshold, 12.0, false, true, "12.0"},
      {&threshold, 0.04, false, true, "0.0"}, {&width, -100.0, false, true, "-100"},
      {&width, -0.4, false, true, "0"},      {&quarter, 0.25, false, true, "0.25"},
      {&continuous, -0.004, false, true, "0.00"}, {&continuous, kNaN, false, true, "0.00"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.param->GetName() << " " << c.value);
    EXPECT_EQ(Display(*c.param, c.value, c.normalized, c.withText), c.expected);
  }
}

TEST(IParamDisplay, DisplayFunctionWinsAndLabelFollows) {
  IParam ms;
  ms.InitDouble("Attack", 44.8, 0.5, 50.0, 0.01, "ms", IParam::kFlagsNone, "", IParam::ShapeExp(),
                IParam::kUnitMilliseconds, [](double value, WDL_String& text) {
                  text.SetFormatted(32, value < 10.0 ? "%.1f ms" : "%.0f ms", value);
                });
  // 9.96 is below 10, so the function picks one decimal and %.1f rounds it to 10.0. The function's
  // text replaces the two-decimal step precision.
  EXPECT_EQ(Display(ms, 9.96), "10.0 ms");
  EXPECT_EQ(Display(ms, 1.0, true), "50 ms");

  IParam gain;
  gain.InitDouble("Gain", 0.0, -12.0, 12.0, 0.5, "dB");
  WDL_String text;
  gain.Set(-3.5);
  // The label follows the step-precision text -3.5 after one space.
  gain.GetDisplayWithLabel(text);
  EXPECT_STREQ(text.Get(), "-3.5 dB");
}

TEST(IParamParse, DisplayTextsAndNumbersBackToValues) {
  IParam onOff, mode, freq, db, width;
  onOff.InitBool("On", false);
  mode.InitEnum("Width Mode", 0, {"AUTO", "STEREO", "MONO"});
  freq.InitDouble("Freq", 100.0, 20.0, 20000.0, 0.1, "", IParam::kFlagsNone, "", IParam::ShapeExp(),
                  IParam::kUnitFrequency);
  db.InitDouble("Threshold", 12.0, 0.0, 12.0, 0.1, "", IParam::kFlagsNone, "", IParam::ShapeLinear(),
                IParam::kUnitDB);
  width.InitDouble("Width", 0.0, -100.0, 100.0, 1.0);

  struct Case {
    const IParam* param;
    const char* text;
    std::optional<double> expected;
  };
  // Bool and enum texts match ignoring case and surrounding spaces, and numbers are clipped, so
  // mode 9 becomes 2, freq 5 becomes 20 and dB -7 becomes 0. A kHz suffix scales by 1000, so 1.50
  // kHz is 1500. Empty, blank, non-numeric, nan, inf, overflowing 1e400 and null text give no
  // value.
  const Case kCases[] = {
      {&onOff, "on", 1.0},          {&onOff, " OFF ", 0.0},     {&onOff, "1", 1.0},
      {&mode, "stereo", 1.0},       {&mode, "MONO", 2.0},       {&mode, "2", 2.0},
      {&mode, "9", 2.0},            {&freq, "1.50 kHz", 1500.0}, {&freq, "440 Hz", 440.0},
      {&freq, "5", 20.0},           {&db, "+3.5 dB", 3.5},      {&db, "-7", 0.0},
      {&width, "+12", 12.0},        {&width, "-100", -100.0},   {&width, "", std::nullopt},
      {&width, "   ", std::nullopt}, {&width, "wide", std::nullopt}, {&width, "nan", std::nullopt},
      {&width, "inf", std::nullopt}, {&width, "1e400", std::nullopt}, {&width, nullptr, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.param->GetName() << " '" << (c.text ? c.text : "(null)") << "'");
    EXPECT_EQ(c.param->StringToValue(c.text), c.expected);
  }
}

TEST(IParamParse, DisplayOfEveryStepParsesBackToItsValue) {
  IParam q;
  q.InitDouble("Q", 1.0, 0.3, 8.0, 0.01, "", IParam::kFlagsNone, "", IParam::ShapeExp());
  for (int i = 0; i <= 100; ++i) {
    const double value = q.FromNormalized(i / 100.0);
    const auto parsed = q.StringToValue(Display(q, value).c_str());
    ASSERT_TRUE(parsed.has_value());
    // Display rounds Q to 0.01, so parsing can recover the value only to within half a step,
    // 0.005. The 1e-12 absorbs floating error at exact halves.
    EXPECT_NEAR(*parsed, value, 0.005 + 1e-12);
  }
}

}  // namespace
}  // namespace iplug
