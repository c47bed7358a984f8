// The 45 parameters and the host bypass as a host sees them through the controller.
#include <cmath>
#include <string>
#include <vector>

#include "tests/plugin/ulvaren_host_fixture.h"

namespace ulvaren_host {
namespace {

// Decides three expectations below: switches report one step, the list reports two (values 0 to
// 2), and the continuous kinds report none; kExp defaults are normalized on a log scale, the
// others linearly.
enum Kind { kSwitch, kList, kLinear, kExp };

// One parameter as the host should see it; for kExp, min must be above zero because the
// normalization below divides by it inside a logarithm.
struct Expected {
  std::string title;
  Kind kind;
  double defaultPlain, min, max;
};

// Every parameter in index order, written out from the product's table; the nodes follow the
// naming rule "Node " + number + " Freq" / " Threshold" / " Q" / " On", the depths after them.
std::vector<Expected> ExpectedParameters() {
  // Indices 0 to 5; the node block below starts at index 6.
  std::vector<Expected> p = {
      {"Bypass", kSwitch, 0, 0, 1},
      {"Smoother Active", kSwitch, 1, 0, 1},
      {"Smoother Depth", kLinear, 0, 0, 100},
      {"Smoother Detail", kLinear, 60.00000238418579, 0, 100},
      {"Smoother Attack", kExp, 44.79999923706055, 0.5, 50},
      {"Smoother Release", kExp, 60, 10, 500},
  };
  // freqs[n - 1] is node n's default; node n's four parameters take indices 6 + 4(n - 1) onwards,
  // so Node 2 Freq is index 10 and Node 6 On is 29.
  const double freqs[] = {100, 300, 800, 2500, 5000, 10000};
  for (int n = 1; n <= 6; ++n) {
    const std::string node = "Node " + std::to_string(n);
    p.push_back({node + " Freq", kExp, freqs[n - 1], 20, 20000});
    // The threshold default equals its maximum, so its normalized default is exactly 1.
    p.push_back({node + " Threshold", kLinear, 12, 0, 12});
    p.push_back({node + " Q", kExp, 1, 0.3, 8});
    p.push_back({node + " On", kSwitch, 1, 0, 1});
  }
  // The six depths follow all 24 node parameters, at indices 30 to 35.
  for (int n = 1; n <= 6; ++n) p.push_back({"Node " + std::to_string(n) + " Depth", kLinear, 100, 0, 100});
  // Indices 36 to 44; Width Mode is the only list, with the entries 0, 1 and 2.
  const std::vector<Expected> rest = {
      {"Width Active", kSwitch, 1, 0, 1},          {"Width", kLinear, 0, -100, 100},
      {"Width Mode", kList, 0, 0, 2},              {"Limiter Active", kSwitch, 1, 0, 1},
      {"Limiter Threshold", kLinear, 0, -30, 0},   {"Limiter Ceiling", kLinear, -0.30000001192092896, -30, 0},
      {"Limiter True Peak", kSwitch, 0, 0, 1},     {"Limiter Lookahead", kSwitch, 0, 0, 1},
      {"Limiter Link", kSwitch, 0, 0, 1},
  };
  p.insert(p.end(), rest.begin(), rest.end());
  return p;
}

TEST_F(UlvarenInstance, ParameterTitlesStepsFlagsAndDefaults) {
  const std::vector<Expected> expected = ExpectedParameters();
  // Guards the table itself: 6 + 24 + 6 + 9 = 45 entries.
  ASSERT_EQ(expected.size(), 45u);
  ASSERT_EQ(controller->getParameterCount(), kParamCount);
  // Only the plug-in's own 45 parameters; the host bypass after them is checked separately below.
  for (int32 i = 0; i < 45; ++i) {
    const Expected& e = expected[static_cast<std::size_t>(i)];
    // A failure names the parameter by its title.
    SCOPED_TRACE(e.title);
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(i, &info), kResultOk);
    // Ids equal indices, so elsewhere in these tests an index is used directly as a ParamID.
    EXPECT_EQ(info.id, static_cast<ParamID>(i));
    EXPECT_EQ(Text(info.title), e.title);
    EXPECT_EQ(Text(info.units), "");
    EXPECT_EQ(info.stepCount, e.kind == kSwitch ? 1 : e.kind == kList ? 2 : 0);
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | (e.kind == kList ? ParameterInfo::kIsList : 0));
    // Worked examples: Node 1 Freq, 100 in 20..20000, gives log(5)/log(1000), about 0.233; Width,
    // 0 in -100..100, gives 0.5; Limiter Threshold, default 0 at its maximum, gives 1.
    const double x = e.kind == kExp ? std::log(e.defaultPlain / e.min) / std::log(e.max / e.min)
                                    : (e.defaultPlain - e.min) / (e.max - e.min);
    // A tolerance of 1e-12 requires this exact mapping, not merely a similar curve.
    EXPECT_NEAR(info.defaultNormalizedValue, x, 1e-12);
    // The allowance scales with the default: for a 10000 Hz default it is 1e-5, and for any
    // default below 1 it stays 1e-9.
    EXPECT_NEAR(Plain(static_cast<ParamID>(i)), e.defaultPlain, 1e-9 * std::max(1.0, std::fabs(e.defaultPlain)));
  }
  ParameterInfo bypass{};
  // Index 45 is the host bypass: a one-step switch flagged for automation and as the bypass, but
  // not as a list.
  ASSERT_EQ(controller->getParameterInfo(45, &bypass), kResultOk);
  EXPECT_EQ(bypass.id, kHostBypass);
  EXPECT_EQ(bypass.stepCount, 1);
  EXPECT_EQ(bypass.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
  // One past the host bypass is refused.
  EXPECT_EQ(controller->getParameterInfo(46, &bypass), kInvalidArgument);
}

// Values exactly on a unit's boundary (10 kHz, 10 ms) may come back from a normalised value a
// hair below it; the display unit tests hold the exact boundaries.
TEST_F(UlvarenInstance, DisplayStrings) {
  // A plain value and the exact text the host must show for it.
  struct Case {
    ParamID id;
    double plain;
    const char* text;
  };
  // By the table: dB values show one decimal and a plus sign from zero up; Width is a signed
  // integer with no unit, but zero bare; 999.6 Hz rounds to whole hertz, 9999.9 shows two kHz
  // decimals and 10000.5 one; 0.5 ms keeps its decimal while 10.01 ms shows as 10; switches read
  // off and on, Width Mode its three names.
  const Case kCases[] = {
      {40, -30.0, "-30.0 dB"}, {41, -0.30000001192092896, "-0.3 dB"}, {7, 12.0, "+12.0 dB"}, {11, 0.0, "+0.0 dB"},
      {37, -100.0, "-100"},    {37, 0.0, "0"},        {37, 1.0, "+1"},         {37, 100.0, "+100"},
      {6, 20.0, "20 Hz"},      {10, 999.6, "1000 Hz"}, {14, 9999.9, "10.00 kHz"}, {18, 10000.5, "10.0 kHz"},
      {22, 20000.0, "20.0 kHz"}, {4, 0.5, "0.5 ms"},  {4, 10.01, "10 ms"},      {5, 500.0, "500 ms"},
      {3, 60.00000238418579, "60 %"}, {30, 100.0, "100 %"}, {8, 1.0, "1.00"}, {0, 0.0, "off"},
      {1, 1.0, "on"},          {38, 0.0, "AUTO"},     {38, 1.0, "STEREO"},     {38, 2.0, "MONO"},
      {kHostBypass, 1.0, "on"},
  };
  for (const auto& c : kCases) {
    String128 text{};
    // Converts through the normalized value first, as a host does, so the text depends on that
    // round trip as well as on the formatting.
    ASSERT_EQ(controller->getParamStringByValue(c.id, controller->plainParamToNormalized(c.id, c.plain), text),
              kResultOk);
    EXPECT_EQ(Text(text), c.text) << "parameter " << c.id << " at " << c.plain;
  }
}

TEST_F(UlvarenInstance, TextsReadBackAsValues) {
  struct Case {
    ParamID id;
    const char* text;
    double plain;
  };
  // Parsing accepts a list name in any case ("stereo"), off for a switch (id 9, Node 1 On), a unit
  // suffix with kHz scaling ("2.5 kHz" to 2500) and a leading plus.
  const Case kCases[] = {{38, "MONO", 2.0}, {38, "stereo", 1.0}, {9, "off", 0.0},
                         {40, "-12.5 dB", -12.5}, {6, "2.5 kHz", 2500.0}, {37, "+40", 40.0}};
  for (const auto& c : kCases) {
    // Widens each byte into one UTF-16 unit, which gives the right text only for ASCII strings
    // like these.
    std::u16string text(c.text, c.text + std::char_traits<char>::length(c.text));
    // Adds the terminating zero, since getParamValueByString gets only the pointer and no length.
    text.push_back(u'\0');
    // Starts outside the normalized range 0..1.
    ParamValue normalized = -1.0;
    ASSERT_EQ(controller->getParamValueByString(c.id, text.data(), &normalized), kResultOk) << c.text;
    // The parsed normalized value is mapped back to plain and compared within 1e-9.
    EXPECT_NEAR(controller->normalizedParamToPlain(c.id, normalized), c.plain, 1e-9) << c.text;
  }
}

}  // namespace
}  // namespace ulvaren_host
