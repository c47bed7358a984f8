/*
 * Checks the real FFT of 2048 and 512 points in three ways: against exact bins of known signals,
 * against a double-precision DFT written from its definition, and against a plain radix-2
 * transform whose bits must match exactly. Forward writes n/2+1 bins into separate real and
 * imaginary arrays, and Inverse maps them back to n samples. InverseOfReal is held to the bits of
 * Inverse with all-zero imaginary parts. The exactness tests run their body through
 * dsp_test::ForEachSimdPath.
 */
#include "src/dsp/fft/real_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tests/dsp/simd/simd_paths.h"

namespace {

struct Spectrum {
  std::vector<float> re, im;
};

// Runs the forward transform of either size behind one signature, so the cases below can be one table.
Spectrum Forward(const std::vector<float>& input) {
  const int n = static_cast<int>(input.size());
  // For n = 512 this gives 257 real and 257 imaginary values; any size other than 2048 goes to the
  // 512-point transform.
  Spectrum out{std::vector<float>(n / 2 + 1), std::vector<float>(n / 2 + 1)};
  if (n == 2048) {
    auto fft = std::make_unique<RealFFT2048>();
    fft->Forward(input.data(), out.re.data(), out.im.data());
  } else {
    auto fft = std::make_unique<RealFFT512>();
    fft->Forward(input.data(), out.re.data(), out.im.data());
  }
  return out;
}

std::vector<float> Signal(int n, const std::function<double(int)>& sample) {
  std::vector<float> x(n);
  // Samples are computed in double and rounded once to float, so the tones carry only that single
  // rounding.
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(sample(i));
  return x;
}

std::vector<float> RandomSignal(int n, unsigned seed) {
  // A fixed seed gives the same noise on every run, so a failure names a reproducible seed.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> x(n);
  for (float& v : x) v = uniform(rng);
  return x;
}

// Independent reference: the DFT by its definition, in double precision.
std::vector<std::complex<double>> ReferenceDft(const std::vector<float>& x) {
  const int n = static_cast<int>(x.size());
  std::vector<std::complex<double>> bins(n / 2 + 1);
  for (int k = 0; k <= n / 2; ++k) {
    std::complex<double> sum = 0.0;
    for (int t = 0; t < n; ++t) {
      // Reduce k*t modulo n first, so the angle stays exact for large products.
      const double angle = -2.0 * std::numbers::pi * static_cast<double>((static_cast<long>(k) * t) % n) / n;
      sum += static_cast<double>(x[t]) * std::polar(1.0, angle);
    }
    bins[k] = sum;
  }
  return bins;
}

struct ExactCase {
  std::string name;
  std::function<double(int n, int i)> sample;
  // The expected value of every bin: (re, im) for bin k of an n-point transform.
  std::function<std::complex<double>(int n, int k)> bin;
};

constexpr int kK0 = 37;  // an arbitrary bin below N/2 for both sizes

// Expected bins, for example with n = 2048: the impulse gives 1 in every bin, and the constant
// 0.25 gives 512 at bin 0. The alternation gives 2048 at bin 1024. The cosine gives 1024 in the
// real part of bin 37, and the sine gives -1024 in the imaginary part of bin 37.
const ExactCase kExactCases[] = {
    {"impulse", [](int, int i) { return i == 0 ? 1.0 : 0.0; }, [](int, int) { return std::complex<double>(1, 0); }},
    {"constant", [](int, int) { return 0.25; },
     [](int n, int k) { return std::complex<double>(k == 0 ? 0.25 * n : 0.0, 0); }},
    {"alternation", [](int, int i) { return i % 2 ? -1.0 : 1.0; },
     [](int n, int k) { return std::complex<double>(k == n / 2 ? n : 0.0, 0); }},
    {"cosine", [](int n, int i) { return std::cos(2 * std::numbers::pi * kK0 * i / n); },
     [](int n, int k) { return std::complex<double>(k == kK0 ? n / 2.0 : 0.0, 0); }},
    {"sine", [](int n, int i) { return std::sin(2 * std::numbers::pi * kK0 * i / n); },
     [](int n, int k) { return std::complex<double>(0, k == kK0 ? -n / 2.0 : 0.0); }},
};

class RealFftSizes : public ::testing::TestWithParam<int> {};

TEST_P(RealFftSizes, KnownSignalsGiveExactBins) {
  const int n = GetParam();
  for (const ExactCase& c : kExactCases) {
    SCOPED_TRACE(c.name);
    const Spectrum s = Forward(Signal(n, [&](int i) { return c.sample(n, i); }));
    // Impulse, constant and alternation are exact; the tones carry the rounding of their samples.
    const double tolerance = (c.name == "cosine" || c.name == "sine") ? 2e-3 : 0.0;
    for (int k = 0; k <= n / 2; ++k) {
      const std::complex<double> expected = c.bin(n, k);
      // ASSERT ends the case at the first wrong bin, so one bad case does not flood the log.
      ASSERT_NEAR(s.re[k], expected.real(), tolerance) << "bin " << k;
      ASSERT_NEAR(s.im[k], expected.imag(), tolerance) << "bin " << k;
    }
  }
}

TEST_P(RealFftSizes, RandomInputMatchesDoublePrecisionDft) {
  const int n = GetParam();
  for (unsigned seed : {1u, 2u, 3u}) {
    const std::vector<float> x = RandomSignal(n, seed);
    const Spectrum s = Forward(x);
    const auto reference = ReferenceDft(x);
    double fullScale = 0, worst = 0;
    // The worst error is divided by the largest reference magnitude, so the 2e-5 bound is relative
    // to the spectrum's full scale rather than to each bin.
    for (const auto& bin : reference) fullScale = std::max(fullScale, std::abs(bin));
    for (int k = 0; k <= n / 2; ++k)
      worst = std::max(worst, std::abs(std::complex<double>(s.re[k], s.im[k]) - reference[k]));
    EXPECT_LT(worst / fullScale, 2e-5) << "seed " << seed;
    // Bins 0 and n/2 of a real signal have no imaginary part, and the transform must store exact
    // zeros there.
    EXPECT_EQ(s.im[0], 0.0f);
    EXPECT_EQ(s.im[n / 2], 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(BothSizes, RealFftSizes, ::testing::Values(2048, 512));

TEST(RealFftInverse, UndoesForward) {
  auto fft = std::make_unique<RealFFT2048>();
  const std::vector<float> x = RandomSignal(2048, 7);
  std::vector<float> re(1025), im(1025), back(2048);
  fft->Forward(x.data(), re.data(), im.data());
  fft->Inverse(re.data(), im.data(), back.data());
  // Forward followed by Inverse must return every sample within 1e-6, so Inverse applies the whole
  // scaling itself.
  for (int i = 0; i < 2048; ++i) ASSERT_NEAR(back[i], x[i], 1e-6) << "sample " << i;
}

TEST(RealFftInverse, FlatSpectrumIsAnImpulseAndEdgeImaginaryPartsAreIgnored) {
  auto fft = std::make_unique<RealFFT2048>();
  std::vector<float> re(1025, 1.0f), im(1025, 0.0f), out(2048);
  // A flat spectrum of ones inverts to a single 1 at sample 0. The nonzero im[0] and im[1024]
  // would disturb that result if Inverse read them.
  im[0] = 123.0f;  // must be ignored
  im[1024] = -45.0f;
  fft->Inverse(re.data(), im.data(), out.data());
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  for (int i = 1; i < 2048; ++i) ASSERT_NEAR(out[i], 0.0f, 1e-7) << "sample " << i;
}

// The transform written out plainly, one radix-2 pass per span with the twiddle of table index
// i * M / s: the optimised passes must give exactly its bits.
template <int N>
struct PlainRealFft {
  // M is the size of the complex transform: the N real samples are packed as M complex pairs.
  static constexpr int M = N / 2;
  std::vector<std::uint64_t> rev = std::vector<std::uint64_t>(M);
  std::vector<float> cs = std::vector<float>(M), sn = std::vector<float>(M), wr = std::vector<float>(M),
                     wi = std::vector<float>(M);

  PlainRealFft() {
    int bits = 0;
    // bits is log2(M), for example 10 for N = 2048, where M = 1024.
    for (int size = 1; size < M; size *= 2) ++bits;
    // rev holds the bit reversal of each index; with 10 bits, index 1 maps to 512 and index 3 maps
    // to 768.
    for (int i = 0; i < M; ++i)
      for (int j = 0; j < bits; ++j)
        if (i & (1 << j)) rev[i] |= std::uint64_t{1} << (bits - 1 - j);
    for (int j = 0; j < M; ++j) {
      // cs[j] + i·sn[j] is exp(-2πij/N) for j below M, half a turn of N-point twiddles, shared by
      // the passes and the split step.
      const double theta = j * (-2.0 * std::numbers::pi) / N;
      cs[j] = static_cast<float>(std::cos(theta));
      sn[j] = static_cast<float>(std::sin(theta));
    }
  }

  void Passes(bool inverse) {
    const float sigma = inverse ? -1.0f : 1.0f;
    // s is the half-span of each butterfly. Table index t = i·M/s gives the twiddle of a 2s-point
    // stage: s = 1 uses only index 0, and s = M/2 uses index 2i.
    for (int s = 1; s < M; s *= 2)
      for (int g = 0; g < M; g += 2 * s)
        for (int i = 0; i < s; ++i) {
          const int t = i * M / s;
          // In the inverse, sigma flips the sine to use the conjugate twiddle.
          const float c = cs[t], w = sigma * sn[t];
          const int a = g + i, b = a + s;
          const float tr = c * wr[b] - w * wi[b], ti = w * wr[b] + c * wi[b];
          // wr[a] is read in the b update before it is overwritten on the next line, so the two
          // lines cannot swap.
          wr[b] = wr[a] - tr, wi[b] = wi[a] - ti;
          wr[a] = wr[a] + tr, wi[a] = wi[a] + ti;
        }
  }

  void Forward(const float* x, float* re, float* im) {
    // Even samples become real parts and odd samples imaginary parts, loaded in bit-reversed order
    // so the passes work in place.
    for (int i = 0; i < M; ++i) wr[i] = x[2 * rev[i]], wi[i] = x[2 * rev[i] + 1];
    Passes(false);
    // Bin 0 is the sum of the even and odd halves at DC and bin M is their difference; both
    // imaginary parts are set to zero.
    re[0] = wr[0] + wi[0], re[M] = wr[0] - wi[0], im[0] = im[M] = 0.0f;
    for (int k = 1; k < M; ++k) {
      // er/ei is the spectrum of the even samples at k and odr/odi that of the odd samples, both
      // recovered from the packed result at k and M-k. The twiddle exp(-2πik/N) then joins them.
      const float er = (wr[k] + wr[M - k]) * 0.5f, ei = (wi[k] - wi[M - k]) * 0.5f;
      const float odr = (wi[k] + wi[M - k]) * 0.5f, odi = (wr[M - k] - wr[k]) * 0.5f;
      re[k] = er + cs[k] * odr - sn[k] * odi;
      im[k] = ei + cs[k] * odi + sn[k] * odr;
    }
  }

  void Inverse(const float* re, const float* im, float* x) {
    for (int k = 0; k < M; ++k) {
      // im is read only for k > 0, so im[0] and im[M] never count; at k = 0, d is re[M].
      const float a = re[k], d = re[M - k], b = k ? im[k] : 0.0f, e = k ? -im[M - k] : 0.0f;
      const float c = cs[k], h = -sn[k];
      const float l = (a - d) * 0.5f, m = (b - e) * 0.5f;
      wr[rev[k]] = (a + d) * 0.5f - (h * l + c * m);
      wi[rev[k]] = c * l - h * m + (b + e) * 0.5f;
    }
    Passes(true);
    // The fixed 1/1024 equals 1/M only for N = 2048, the only size whose Inverse this file calls.
    for (int n = 0; n < M; ++n) x[2 * n] = wr[n] * (1.0f / 1024.0f), x[2 * n + 1] = wi[n] * (1.0f / 1024.0f);
  }
};

bool SameFloats(const std::vector<float>& a, const std::vector<float>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (!(std::isnan(a[i]) && std::isnan(b[i])) && std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return false;
  return true;
}

template <int N>
void ExpectForwardMatchesPlainTransform() {
  auto fft = std::make_unique<RealFFT<N>>();
  PlainRealFft<N> plain;
  for (unsigned seed : {11u, 12u, 13u}) {
    std::vector<float> x = RandomSignal(N, seed);
    if (seed == 13u) {  // zeros of both signs and a spike
      for (int i = 0; i < N; i += 3) x[i] = (i % 2) ? -0.0f : 0.0f;
      x[17] = 1e30f;
    }
    std::vector<float> re(N / 2 + 1), im(N / 2 + 1), pre(N / 2 + 1), pim(N / 2 + 1);
    fft->Forward(x.data(), re.data(), im.data());
    plain.Forward(x.data(), pre.data(), pim.data());
    // Exact bit equality with no tolerance: any change in the order or grouping of float
    // operations in the optimised passes shows up here.
    EXPECT_TRUE(SameFloats(re, pre) && SameFloats(im, pim)) << "seed " << seed;
    // if constexpr keeps Inverse out of the 512-point instance entirely.
    if constexpr (N == 2048) {
      std::vector<float> back(N), plainBack(N);
      fft->Inverse(re.data(), im.data(), back.data());
      plain.Inverse(re.data(), im.data(), plainBack.data());
      EXPECT_TRUE(SameFloats(back, plainBack)) << "seed " << seed;
    }
  }
}

// A real spectrum (imaginary parts all +0) gives InverseOfReal exactly the bits of Inverse, signs
// of zeros included, also where the real parts hold zeros of both signs, subnormals, values whose
// sums overflow, infinities and NaN (any NaN matches any NaN).
TEST(RealFftExactness, InverseOfRealSpectrumEqualsInverseWithZeroImaginaryParts) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<float(int, float)> bin;  // bin k of the real parts, given a random value
  };
  // Bin k selects each pattern. Signed zeros cycle through +0, -0 and noise by k mod 3.
  // Overflowing sums put -3.4e38 on every fifth bin among values up to 3e38 in magnitude, so their
  // sums pass the largest float. Infinities sit at bins 7 and 300 and a NaN at bin 1000.
  const Case cases[] = {
      {"random", [](int, float v) { return v; }},
      {"signed zeros", [](int k, float v) { return k % 3 == 0 ? 0.0f : (k % 3 == 1 ? -0.0f : v); }},
      {"all negative zeros", [](int, float) { return -0.0f; }},
      {"subnormals", [](int k, float v) { return k % 2 ? v * 1e-39f : 1e-45f; }},
      {"overflowing sums", [](int k, float v) { return k % 5 ? v * 3e38f : -3.4e38f; }},
      {"infinities and NaN",
       [&](int k, float v) { return k == 7 ? inf : (k == 300 ? -inf : (k == 1000 ? nan : v)); }},
  };
  dsp_test::ForEachSimdPath([&](SimdPath) {
    auto fft = std::make_unique<RealFFT2048>();
    // One fixed noise of 1025 values feeds every case, so the cases differ only in their patterns.
    const std::vector<float> noise = RandomSignal(1025, 21);
    for (const Case& c : cases) {
      std::vector<float> re(1025), zeros(1025, 0.0f), withZeros(2048), ofReal(2048);
      for (int k = 0; k < 1025; ++k) re[k] = c.bin(k, noise[k]);
      fft->Inverse(re.data(), zeros.data(), withZeros.data());
      fft->InverseOfReal(re.data(), ofReal.data());
      // Both outputs come from the same transform object on the same path, so only the two inverse
      // routines can differ.
      EXPECT_TRUE(SameFloats(ofReal, withZeros)) << c.name;
    }
  });
}

TEST(RealFftExactness, BitsEqualThePlainRadix2Transform) {
  // Both sizes are compared with PlainRealFft inside each ForEachSimdPath call, so every path is
  // held to the same bits.
  dsp_test::ForEachSimdPath([](SimdPath) {
    ExpectForwardMatchesPlainTransform<2048>();
    ExpectForwardMatchesPlainTransform<512>();
  });
}

}  // namespace
