// Parameters as the host sees them: information, display strings both ways, values.
#include <cmath>
#include <limits>

#include "tests/testplugin/test_gain_fixture.h"

namespace testgain_host {
namespace {

using TestGainParameters = TestGainInstance;

// Checks all four parameters against a table: the three the plug-in declares plus the host bypass
// at the end.
TEST_F(TestGainParameters, InformationOfDoubleEnumBoolAndTheHostBypass) {
  struct Case {
    const char* title;
    const char* units;
    int32 steps;
    double defaultValue;
    int32 flags;
  };
  // Gain's 0 dB default in a -60 to +12 range normalises to 60/72. The list and both switches each
  // have one step.
  const Case kCases[kParamCount] = {
      {"Gain", "dB", 0, 60.0 / 72.0, ParameterInfo::kCanAutomate},
      {"Latency", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsList},
      {"Invert", "", 1, 0.0, ParameterInfo::kCanAutomate},
      {"Bypass", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass},
  };
  ASSERT_EQ(controller->getParameterCount(), kParamCount);
  for (int32 i = 0; i < kParamCount; ++i) {
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(i, &info), kResultOk);
    // Each id is expected to equal its index.
    EXPECT_EQ(info.id, static_cast<ParamID>(i));
    EXPECT_EQ(Text(info.title), kCases[i].title);
    EXPECT_EQ(Text(info.shortTitle), kCases[i].title);
    EXPECT_EQ(Text(info.units), kCases[i].units);
    EXPECT_EQ(info.stepCount, kCases[i].steps) << kCases[i].title;
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, kCases[i].defaultValue) << kCases[i].title;
    EXPECT_EQ(info.flags, kCases[i].flags) << kCases[i].title;
    EXPECT_EQ(info.unitId, kRootUnitId);
    // The value read right after creation must equal the default.
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(info.id), kCases[i].defaultValue);
  }
  ParameterInfo info{};
  // Index kParamCount is one past the last parameter, and -1 is below the first.
  EXPECT_EQ(controller->getParameterInfo(kParamCount, &info), kInvalidArgument);
  EXPECT_EQ(controller->getParameterInfo(-1, &info), kInvalidArgument);
  EXPECT_EQ(controller->getParameterInfo(0, nullptr), kInvalidArgument);
}

TEST_F(TestGainParameters, DisplayStringsBothWays) {
  struct Case {
    ParamID id;
    double normalized;
    const char* text;
  };
  // Each pair must survive a round trip: the value becomes text, and the same text read back gives
  // the value within 1e-12.
  const Case kCases[] = {
      {kGain, 0.0, "-60.0"},     {kGain, 1.0, "12.0"},        {kGain, GainNormalized(-6.0), "-6.0"},
      {kGain, GainNormalized(0.0), "0.0"}, {kLatency, 0.0, "Off"}, {kLatency, 1.0, "75 samples"},
      {kInvert, 0.0, "off"},     {kInvert, 1.0, "on"},        {kBypass, 0.0, "off"},
      {kBypass, 1.0, "on"},
  };
  for (const Case& c : kCases) {
    String128 text{};
    ASSERT_EQ(controller->getParamStringByValue(c.id, c.normalized, text), kResultOk);
    EXPECT_EQ(Text(text), c.text);
    std::u16string typed = vst3::Utf8ToUtf16(c.text);
    ParamValue back = -1.0;
    ASSERT_EQ(controller->getParamValueByString(c.id, typed.data(), &back), kResultOk) << c.text;
    EXPECT_NEAR(back, c.normalized, 1e-12) << c.text;
  }
  // Values between the steps of a list show the nearest entry.
  String128 text{};
  // 0.7 lies between the entries at 0 and 1 and is nearer 1.
  ASSERT_EQ(controller->getParamStringByValue(kLatency, 0.7, text), kResultOk);
  EXPECT_EQ(Text(text), "75 samples");

  struct Typed {
    ParamID id;
    const char16_t* text;
    tresult result;
    double normalized;
  };
  // Text that is neither a number nor an entry name fails with kResultFalse, and so does an
  // unknown id. 1e300 is clamped to the top, a trailing unit is accepted, and entry names match
  // regardless of case.
  const Typed kTyped[] = {
      {kGain, u"loud", kResultFalse, 0.0},        {kGain, u"1e300", kResultOk, 1.0},
      {kGain, u"-6 dB", kResultOk, GainNormalized(-6.0)}, {kLatency, u"75 SAMPLES", kResultOk, 1.0},
      {kLatency, u"sometimes", kResultFalse, 0.0}, {kBypass, u"ON", kResultOk, 1.0},
      {kBypass, u"maybe", kResultFalse, 0.0},     {kParamCount, u"1", kResultFalse, 0.0},
  };
  for (const Typed& t : kTyped) {
    std::u16string typed = t.text;
    ParamValue v = -1.0;
    EXPECT_EQ(controller->getParamValueByString(t.id, typed.data(), &v), t.result) << vst3::Utf16ToUtf8(t.text);
    if (t.result == kResultOk) {
      EXPECT_NEAR(v, t.normalized, 1e-12) << vst3::Utf16ToUtf8(t.text);
    }
  }
  // An unknown id answers kResultFalse, while a NaN value or null text answers kInvalidArgument.
  EXPECT_EQ(controller->getParamStringByValue(kParamCount, 0.5, text), kResultFalse);
  EXPECT_EQ(controller->getParamStringByValue(kGain, std::nan(""), text), kInvalidArgument);
  ParamValue v = 0.0;
  EXPECT_EQ(controller->getParamValueByString(kGain, nullptr, &v), kInvalidArgument);
}

TEST_F(TestGainParameters, PlainValues) {
  // Normalised 0.5 is halfway along 72 dB: -60 + 0.5 × 72 = -24 dB. A plain 100 dB is above the
  // range and clamps to 1.
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(kGain, 0.5), -24.0);
  EXPECT_DOUBLE_EQ(controller->plainParamToNormalized(kGain, -24.0), 0.5);
  EXPECT_DOUBLE_EQ(controller->plainParamToNormalized(kGain, 100.0), 1.0);
  // The list and the bypass switch map normalised 1 to plain 1, their step index.
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(kLatency, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(kBypass, 1.0), 1.0);
}

TEST_F(TestGainParameters, SetValuesAreCheckedClampedAndConstrained) {
  struct Case {
    ParamID id;
    double value;
    tresult result;
    double stored;
  };
  // Out-of-range values are clamped, and +infinity gives 1, but NaN is refused. The list and
  // switches snap to the nearest step: 0.4 goes to 0, and 0.6 and 0.7 go to 1. Id 99 does not
  // exist.
  const Case kCases[] = {
      {kGain, 0.25, kResultOk, 0.25},
      {kGain, 1.5, kResultOk, 1.0},
      {kGain, -0.5, kResultOk, 0.0},
      {kGain, std::nan(""), kInvalidArgument, 0.0},
      {kGain, std::numeric_limits<double>::infinity(), kResultOk, 1.0},
      {kLatency, 0.4, kResultOk, 0.0},  // a list takes its nearest entry
      {kInvert, 0.6, kResultOk, 1.0},
      {kBypass, 0.7, kResultOk, 1.0},
      {99, 0.5, kInvalidArgument, 0.0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(controller->setParamNormalized(c.id, c.value), c.result) << c.id << " " << c.value;
    if (c.result == kResultOk) {
      // The comparison is exact, so a snapped value must be exactly 0 or 1.
      EXPECT_EQ(controller->getParamNormalized(c.id), c.stored) << c.id << " " << c.value;
    }
  }
  // A host's own change is never echoed back to it.
  for (const HandlerCall& call : handler.Calls()) EXPECT_NE(call.kind, HandlerCall::kPerformEdit);
}

}  // namespace
}  // namespace testgain_host
