// The vector log10, exp and sin/cos against the exact values (double precision) over the inputs the
// Smoother gives them, on every SIMD path: within 1 ulp everywhere, the same bits on every path,
// and the C library's special values.

#include "src/dsp/simd/vector_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/dsp/simd/simd_paths.h"

namespace {

using namespace dsp_simd;

enum class Function { kLog10, kExp, kSin, kCos };

// The function of every input on the path, through whole vectors (inputs padded to their width).
std::vector<float> Apply(SimdPath path, Function f, std::vector<float> x) {
  const std::size_t count = x.size();
  x.resize(count + 16, 1.0f);
  std::vector<float> y(x.size());
  RunOnPath(path, [&]<class V>() DSP_LOOP {
    for (std::size_t i = 0; i < count; i += kLanes<V>) {
      const V v = Load<V>(x.data() + i);
      V s, c;
      switch (f) {
        case Function::kLog10:
          Store(y.data() + i, dsp_math::Log10(v));
          break;
        case Function::kExp:
          Store(y.data() + i, dsp_math::Exp(v));
          break;
        case Function::kSin:
        case Function::kCos:
          dsp_math::SinCos(v, s, c);
          Store(y.data() + i, f == Function::kSin ? s : c);
          break;
      }
    }
  });
  y.resize(count);
  return y;
}

double Exact(Function f, float x) {
  switch (f) {
    case Function::kLog10:
      return std::log10(static_cast<double>(x));
    case Function::kExp:
      return std::exp(static_cast<double>(x));
    case Function::kSin:
      return std::sin(static_cast<double>(x));
    case Function::kCos:
      break;
  }
  return std::cos(static_cast<double>(x));
}

float Library(Function f, float x) {
  switch (f) {
    case Function::kLog10:
      return std::log10(x);
    case Function::kExp:
      return std::exp(x);
    case Function::kSin:
      return std::sin(x);
    case Function::kCos:
      break;
  }
  return std::cos(x);
}

// How far y lies from the exact value, in units of the float spacing there (of the smallest
// subnormal spacing below the normal range).
double UlpsFrom(float y, double exact) {
  if (!std::isfinite(exact) || std::fabs(exact) > FLT_MAX) return y == static_cast<float>(exact) ? 0.0 : 1e9;
  const float nearest = std::fabs(static_cast<float>(exact));
  const double spacing = std::max(static_cast<double>(std::nextafter(nearest, INFINITY)) - nearest, 0x1p-149);
  return std::fabs(static_cast<double>(y) - exact) / spacing;
}

// About `count` floats from `low` to `high` (of one sign), evenly spread over their bit patterns,
// so over every binade between; both ends included.
std::vector<float> Span(float low, float high, std::uint32_t count) {
  std::uint32_t a, b;
  std::memcpy(&a, &low, 4);
  std::memcpy(&b, &high, 4);
  if (a > b) std::swap(a, b);
  const std::uint32_t step = std::max<std::uint32_t>(1, (b - a) / count);
  std::vector<float> x;
  for (std::uint64_t bits = a; bits <= b; bits += step) {
    float v;
    const auto pattern = static_cast<std::uint32_t>(bits);
    std::memcpy(&v, &pattern, 4);
    x.push_back(v);
  }
  x.push_back(high);
  return x;
}

TEST(VectorMath, WithinOneUlpOfTheExactValueOverThePathsInputs) {
  struct Case {
    std::string name;
    Function f;
    std::vector<float> inputs;
    // The C library is itself within about half an ulp here, so the two are at most 1 ulp apart.
    // Its log10f is not: near 1 it is up to 2 ulp off, so log10 is held to the exact value only.
    bool withinOneUlpOfLibrary;
  };
  std::vector<Case> cases = {
      // Levels: powers from the 1e-20 floor to the largest float, and densely near 1 (0 dB).
      {"log10 of powers", Function::kLog10, Span(1e-20f, FLT_MAX, 400000), false},
      {"log10 near 1", Function::kLog10, Span(0.5f, 2.0f, 200000), false},
      // Magnitudes: log magnitudes of cuts up to 20 dB and rounding noise around 0, then every
      // finite result, down to the subnormals.
      {"exp of log magnitudes", Function::kExp, Span(-2.4f, -1e-12f, 200000), true},
      {"exp near 0", Function::kExp, Span(1e-12f, 0.5f, 100000), true},
      {"exp over its range", Function::kExp, Span(-104.0f, -2.4f, 100000), true},
      {"exp up to overflow", Function::kExp, Span(0.5f, 88.7f, 100000), true},
      // Phases of the minimum-phase spectrum, and far beyond, where the C library takes over.
      {"sin of phases", Function::kSin, Span(-0.0f, -40.0f, 200000), true},
      {"cos of phases", Function::kCos, Span(0.0f, 40.0f, 200000), true},
      {"sin up to 2^19", Function::kSin, Span(40.0f, 0x1p19f, 100000), true},
      {"cos up to 2^19", Function::kCos, Span(-40.0f, -0x1p19f, 100000), true},
      {"sin beyond 2^19", Function::kSin, Span(0x1p19f, 1e30f, 10000), true},
  };
  std::vector<std::vector<float>> firstPath(cases.size());
  dsp_test::ForEachSimdPath([&](SimdPath path) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const Case& c = cases[k];
      const std::vector<float> y = Apply(path, c.f, c.inputs);
      double worst = 0.0;
      float worstAt = 0.0f;
      int beyondLibrary = 0;
      for (std::size_t i = 0; i < y.size(); ++i) {
        const double ulps = UlpsFrom(y[i], Exact(c.f, c.inputs[i]));
        if (ulps > worst) worst = ulps, worstAt = c.inputs[i];
        const float library = Library(c.f, c.inputs[i]);
        if (y[i] != library && std::nextafter(y[i], library) != library) ++beyondLibrary;
      }
      EXPECT_LE(worst, 1.0) << c.name << ": worst at " << worstAt;
      if (c.withinOneUlpOfLibrary) {
        EXPECT_EQ(beyondLibrary, 0) << c.name;
      }
      if (firstPath[k].empty()) {
        firstPath[k] = y;
      } else {
        EXPECT_EQ(std::memcmp(firstPath[k].data(), y.data(), sizeof(float) * y.size()), 0) << c.name;
      }
    }
  });
}

// Over its inputs, positive normal floats (every binade, densely around sqrt(2) where the
// mantissa is halved), +inf and NaN, Log10OfPositiveNormal gives exactly the bits of Log10.
TEST(VectorMath, Log10OfPositiveNormalGivesLog10sBitsOnItsInputs) {
  std::vector<float> x = Span(0x1p-126f, FLT_MAX, 400000);
  const std::vector<float> nearSqrt2 = Span(1.414f, 1.4143f, 20000);
  x.insert(x.end(), nearSqrt2.begin(), nearSqrt2.end());
  x.insert(x.end(), {1e-20f, 1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()});
  x.resize(x.size() + 16 - x.size() % 16, 1.0f);
  dsp_test::ForEachSimdPath([&](SimdPath path) {
    std::vector<float> general(x.size()), positive(x.size());
    RunOnPath(path, [&]<class V>() DSP_LOOP {
      for (std::size_t i = 0; i < x.size(); i += kLanes<V>) {
        Store(general.data() + i, dsp_math::Log10(Load<V>(x.data() + i)));
        Store(positive.data() + i, dsp_math::Log10OfPositiveNormal(Load<V>(x.data() + i)));
      }
    });
    for (std::size_t i = 0; i < x.size(); ++i)
      ASSERT_EQ(std::memcmp(&general[i], &positive[i], sizeof(float)), 0) << "at " << x[i];
  });
}

TEST(VectorMath, SpecialValuesAreTheCLibrarys) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Function f;
    float x, expected;  // NaN: any NaN; zeros with their sign
  };
  const Case kCases[] = {
      {Function::kLog10, 0.0f, -inf}, {Function::kLog10, -0.0f, -inf}, {Function::kLog10, -1.0f, nan},
      {Function::kLog10, -inf, nan},  {Function::kLog10, inf, inf},    {Function::kLog10, nan, nan},
      {Function::kLog10, 1.0f, 0.0f}, {Function::kExp, inf, inf},      {Function::kExp, -inf, 0.0f},
      {Function::kExp, nan, nan},     {Function::kExp, 200.0f, inf},   {Function::kExp, -200.0f, 0.0f},
      {Function::kExp, -0.0f, 1.0f},  {Function::kSin, 0.0f, 0.0f},    {Function::kSin, -0.0f, -0.0f},
      {Function::kSin, inf, nan},     {Function::kSin, nan, nan},      {Function::kCos, -0.0f, 1.0f},
      {Function::kCos, -inf, nan},
  };
  dsp_test::ForEachSimdPath([&](SimdPath path) {
    for (const Case& c : kCases) {
      const float y = Apply(path, c.f, {c.x})[0];
      const std::string what = "function " + std::to_string(static_cast<int>(c.f)) + " of " + std::to_string(c.x);
      if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(y)) << what;
      } else {
        EXPECT_EQ(y, c.expected) << what;
        EXPECT_EQ(std::signbit(y), std::signbit(c.expected)) << what;
      }
    }
  });
}

}  // namespace
