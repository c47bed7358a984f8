/*
 * Checks the parameter table against rows written out here: for each parameter its name, type,
 * exact default and initial value, range, step, unit and shape, with label, group and flags empty.
 * The node rows are built in a loop over six nodes, and indices outside the table must define
 * nothing.
 */
#include "src/plugin/params/parameter_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/plugin/plugin_test_support.h"

namespace ulvaren::plugin {
namespace {

using iplug::IParam;

// One expected parameter; exponential selects the kExp shape, otherwise kLinear.
struct Row {
  int index;
  const char* name;
  IParam::EParamType type;
  double defaultValue, min, max, step;
  IParam::EParamUnit unit;
  bool exponential;
};

constexpr auto kBool = IParam::kTypeBool;
constexpr auto kDouble = IParam::kTypeDouble;

// Every parameter outside the node loop. Defaults that come from single-precision settings are
// the widened float values.
constexpr Row kRows[] = {
    {kBypass, "Bypass", kBool, 0, 0, 1, 1, IParam::kUnitCustom, false},
    {kSmootherActive, "Smoother Active", kBool, 1, 0, 1, 1, IParam::kUnitCustom, false},
    {kSmootherDepth, "Smoother Depth", kDouble, 0, 0, 100, 0.1, IParam::kUnitPercentage, false},
    {kSmootherDetail, "Smoother Detail", kDouble, 60.00000238418579, 0, 100, 0.1, IParam::kUnitPercentage, false},
    {kSmootherAttack, "Smoother Attack", kDouble, 44.79999923706055, 0.5, 50, 0.01, IParam::kUnitMilliseconds, true},
    {kSmootherRelease, "Smoother Release", kDouble, 60, 10, 500, 0.1, IParam::kUnitMilliseconds, true},
    {kWidthActive, "Width Active", kBool, 1, 0, 1, 1, IParam::kUnitCustom, false},
    {kWidth, "Width", kDouble, 0, -100, 100, 1, IParam::kUnitCustom, false},
    {kWidthMode, "Width Mode", IParam::kTypeEnum, 0, 0, 2, 1, IParam::kUnitCustom, false},
    {kLimiterActive, "Limiter Active", kBool, 1, 0, 1, 1, IParam::kUnitCustom, false},
    {kLimiterThreshold, "Limiter Threshold", kDouble, 0, -30, 0, 0.1, IParam::kUnitDB, false},
    {kLimiterCeiling, "Limiter Ceiling", kDouble, -0.30000001192092896, -30, 0, 0.1, IParam::kUnitDB, false},
    {kLimiterTruePeak, "Limiter True Peak", kBool, 0, 0, 1, 1, IParam::kUnitCustom, false},
    {kLimiterLookahead, "Limiter Lookahead", kBool, 0, 0, 1, 1, IParam::kUnitCustom, false},
    {kLimiterLink, "Limiter Link", kBool, 0, 0, 1, 1, IParam::kUnitCustom, false},
};

void ExpectRow(const IParam& p, const Row& r) {
  SCOPED_TRACE(r.name);
  EXPECT_STREQ(p.GetName(), r.name);
  EXPECT_EQ(p.Type(), r.type);
  EXPECT_EQ(p.GetDefault(), r.defaultValue);  // exact: the restored and saved defaults
  EXPECT_EQ(p.Value(), r.defaultValue);
  EXPECT_EQ(p.GetMin(), r.min);
  EXPECT_EQ(p.GetMax(), r.max);
  // Only the step is compared within a few units in the last place.
  EXPECT_DOUBLE_EQ(p.GetStep(), r.step);
  EXPECT_EQ(p.Unit(), r.unit);
  EXPECT_EQ(p.GetShapeKind(), r.exponential ? IParam::Shape::kExp : IParam::Shape::kLinear);
  EXPECT_STREQ(p.GetLabel(), "");
  EXPECT_STREQ(p.GetGroup(), "");
  EXPECT_EQ(p.GetFlags(), IParam::kFlagsNone);
}

TEST(ParameterTable, EveryParameterAsListed) {
  test::ParameterList params;
  for (const Row& r : kRows) ExpectRow(params[r.index], r);

  // The default frequencies of nodes 1 to 6, in order.
  constexpr double kNodeFreq[] = {100, 300, 800, 2500, 5000, 10000};
  for (int n = 0; n < 6; ++n) {
    const std::string node = "Node " + std::to_string(n + 1);
    const std::string names[] = {node + " Freq", node + " Threshold", node + " Q", node + " On", node + " Depth"};
    const Row rows[] = {
        {kNode1Freq + 4 * n, names[0].c_str(), kDouble, kNodeFreq[n], 20, 20000, 0.1, IParam::kUnitFrequency, true},
        {kNode1Threshold + 4 * n, names[1].c_str(), kDouble, 12, 0, 12, 0.1, IParam::kUnitDB, false},
        {kNode1Q + 4 * n, names[2].c_str(), kDouble, 1, 0.3, 8, 0.01, IParam::kUnitCustom, true},
        {kNode1On + 4 * n, names[3].c_str(), kBool, 1, 0, 1, 1, IParam::kUnitCustom, false},
        {kNode1Depth + n, names[4].c_str(), kDouble, 100, 0, 100, 0.1, IParam::kUnitPercentage, false},
    };
    for (const Row& r : rows) ExpectRow(params[r.index], r);
  }
  // 15 rows above plus 5 for each of six nodes: 15 + 30 = 45.
  EXPECT_EQ(kNumParams, 45);
}

TEST(ParameterTable, IndicesOutsideTheTableDefineNothing) {
  iplug::IEditorDelegate delegate(3);
  InitParameters(delegate, 0, 10);  // only the three that exist
  // Index 2 named Smoother Depth shows that the indices that exist were defined from the table.
  EXPECT_STREQ(delegate.GetParam(2)->GetName(), "Smoother Depth");
  // Outside 0 to kNumParams - 1, the description has an empty name.
  EXPECT_TRUE(DescribeParameter(kNumParams).name.empty());
  EXPECT_TRUE(DescribeParameter(-1).name.empty());
}

}  // namespace
}  // namespace ulvaren::plugin
