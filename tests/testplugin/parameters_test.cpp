// Parameters as the host sees them: information, display strings both ways, values.
#include <cmath>

#include "tests/testplugin/test_gain_fixture.h"

namespace testgain_host {
namespace {

using TestGainParameters = TestGainInstance;

TEST_F(TestGainParameters, Information) {
  struct Case {
    const char* title;
    const char* units;
    int32 steps;
    double defaultValue;
    int32 flags;
  };
  const Case kCases[] = {
      {"Gain", "dB", 0, 60.0 / 72.0, ParameterInfo::kCanAutomate},
      {"Latency", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsList},
      {"Bypass", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass},
  };
  ASSERT_EQ(controller->getParameterCount(), 3);
  for (int32 i = 0; i < 3; ++i) {
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(i, &info), kResultOk);
    EXPECT_EQ(info.id, static_cast<ParamID>(i));
    EXPECT_EQ(Text(info.title), kCases[i].title);
    EXPECT_EQ(Text(info.units), kCases[i].units);
    EXPECT_EQ(info.stepCount, kCases[i].steps);
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, kCases[i].defaultValue);
    EXPECT_EQ(info.flags, kCases[i].flags);
    EXPECT_EQ(info.unitId, kRootUnitId);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(info.id), kCases[i].defaultValue);
  }
  ParameterInfo info{};
  EXPECT_EQ(controller->getParameterInfo(3, &info), kInvalidArgument);
  EXPECT_EQ(controller->getParameterInfo(-1, &info), kInvalidArgument);
  EXPECT_EQ(controller->getParameterInfo(0, nullptr), kInvalidArgument);
}

TEST_F(TestGainParameters, DisplayStringsBothWays) {
  struct Case {
    ParamID id;
    double normalized;
    const char* text;
  };
  const Case kCases[] = {
      {kGain, 0.0, "-60.0"}, {kGain, 1.0, "12.0"}, {kGain, 54.0 / 72.0, "-6.0"},
      {kLatency, 0.0, "Off"}, {kLatency, 1.0, "On"}, {kBypass, 1.0, "On"},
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
  String128 text{};
  EXPECT_EQ(controller->getParamStringByValue(7, 0.5, text), kResultFalse);
  EXPECT_EQ(controller->getParamStringByValue(kGain, std::nan(""), text), kInvalidArgument);
  std::u16string bad = u"loud";
  ParamValue v = 0.0;
  EXPECT_EQ(controller->getParamValueByString(kGain, bad.data(), &v), kResultFalse);
  EXPECT_EQ(controller->getParamValueByString(kGain, nullptr, &v), kInvalidArgument);
  // A typed value beyond the range lands on its end.
  std::u16string huge = u"1e300";
  ASSERT_EQ(controller->getParamValueByString(kGain, huge.data(), &v), kResultOk);
  EXPECT_EQ(v, 1.0);
}

TEST_F(TestGainParameters, PlainValues) {
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(kGain, 0.5), -24.0);
  EXPECT_DOUBLE_EQ(controller->plainParamToNormalized(kGain, -24.0), 0.5);
  EXPECT_DOUBLE_EQ(controller->plainParamToNormalized(kGain, 100.0), 1.0);
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(kBypass, 1.0), 1.0);
}

TEST_F(TestGainParameters, SetValuesAreCheckedAndClamped) {
  struct Case {
    ParamID id;
    double value;
    tresult result;
    double stored;
  };
  const Case kCases[] = {
      {kGain, 0.25, kResultOk, 0.25},
      {kGain, 1.5, kResultOk, 1.0},
      {kGain, -0.5, kResultOk, 0.0},
      {kGain, std::nan(""), kInvalidArgument, 0.0},
      {kGain, std::numeric_limits<double>::infinity(), kResultOk, 1.0},
      {99, 0.5, kInvalidArgument, 0.0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(controller->setParamNormalized(c.id, c.value), c.result) << c.value;
    if (c.result == kResultOk) {
      EXPECT_EQ(controller->getParamNormalized(c.id), c.stored);
    }
  }
}

}  // namespace
}  // namespace testgain_host
