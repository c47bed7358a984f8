/*
 * Tests three audio helpers. CopyInputsToOutputs is run across channel layouts and bad counts.
 * RaisePeak is used as a shared maximum under concurrent writers. ScopedFlushDenormals must set
 * the SSE control register and put it back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "src/plugin/audio/channel_copy.h"
#include "src/plugin/audio/floating_point_scope.h"
#include "src/plugin/handoff/atomic_peak.h"

namespace ulvaren::plugin {
namespace {

constexpr int kFrames = 5;

TEST(CopyInputsToOutputs, ChannelLayouts) {
  struct Case {
    const char* what;
    int nIn, nOut;
    bool noInputs, inPlace;
    std::vector<double> expectedFirst;  // first sample of each output; 9 = untouched
  };
  // Inputs hold 1, 2, 3 (by channel); outputs start at 9.
  const Case kCases[] = {
      {"stereo", 2, 2, false, false, {1, 2}},
      {"stereo in place", 2, 2, false, true, {1, 2}},
      {"mono to stereo", 1, 2, false, false, {1, 1}},
      {"mono to stereo in place", 1, 2, false, true, {1, 1}},
      {"three in, two out", 3, 2, false, false, {1, 2}},
      {"no inputs", 0, 2, false, false, {0, 0}},
      {"null inputs", 2, 2, true, false, {0, 0}},
      {"no outputs", 2, 0, false, false, {9, 9}},
      {"negative input count", -1, 2, false, false, {0, 0}},
  };
  // One input goes to both outputs, and a third input beyond two outputs is dropped. Missing, null
  // or negative inputs write silence. With no outputs nothing is written, so both buffers still
  // read 9.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<double>> in = {std::vector<double>(kFrames, 1.0), std::vector<double>(kFrames, 2.0),
                                           std::vector<double>(kFrames, 3.0)};
    std::vector<std::vector<double>> out(2, std::vector<double>(kFrames, 9.0));
    double* inputs[3] = {in[0].data(), in[1].data(), in[2].data()};
    double* outputs[2] = {out[0].data(), out[1].data()};
    // In place, the outputs alias the inputs, so source and destination are the same buffer.
    if (c.inPlace) {
      outputs[0] = inputs[0];
      outputs[1] = inputs[1];
    }
    CopyInputsToOutputs(c.noInputs ? nullptr : inputs, c.nIn, outputs, c.nOut, kFrames);
    for (std::size_t ch = 0; ch < c.expectedFirst.size(); ++ch) {
      for (int i = 0; i < kFrames; ++i) ASSERT_EQ(outputs[ch][i], c.expectedFirst[ch]) << "channel " << ch;
    }
  }

  // Nothing happens for no frames or no output array.
  std::vector<double> a(kFrames, 1.0), b(kFrames, 9.0);
  double* inputs[1] = {a.data()};
  double* outputs[1] = {b.data()};
  // Zero or negative frame counts and a null output array must return before touching `b`.
  CopyInputsToOutputs(inputs, 1, outputs, 1, 0);
  CopyInputsToOutputs(inputs, 1, outputs, 1, -3);
  CopyInputsToOutputs(inputs, 1, nullptr, 1, kFrames);
  EXPECT_EQ(b[0], 9.0);
}

TEST(RaisePeak, KeepsTheLargestValueAcrossThreads) {
  std::atomic<float> peak{0.0f};
  RaisePeak(peak, std::numeric_limits<float>::quiet_NaN());
  RaisePeak(peak, -1.0f);
  EXPECT_EQ(peak.load(), 0.0f);

  constexpr int kThreads = 4;
  constexpr int kSteps = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&peak, t] {
      // Thread t writes t, t+4, t+8 and so on, so together the writes cover 0 to 79999. The
      // largest, 19999*4+3 = 79999, must survive however they interleave.
      for (int i = 0; i < kSteps; ++i) RaisePeak(peak, static_cast<float>(i * kThreads + t));
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(peak.load(), static_cast<float>(kSteps * kThreads - 1));
}

#if defined(__SSE__)
TEST(ScopedFlushDenormals, FlushesInsideAndRestoresOnEveryExit) {
  const unsigned before = _mm_getcsr();
  // volatile makes each division run at run time under the mode then in force; FLT_MIN halved lies
  // below the smallest normal float.
  volatile float tiny = FLT_MIN;
  {
    ScopedFlushDenormals scope;
    EXPECT_EQ(_mm_getcsr() & 0x8040u, 0x8040u);
    volatile float half = tiny / 2.0f;  // a denormal result flushes to zero
    EXPECT_EQ(half, 0.0f);
  }
  EXPECT_EQ(_mm_getcsr(), before);
  // This scope leaves by an exception and must still restore the register; afterwards, halving
  // gives a non-zero result again.
  try {
    ScopedFlushDenormals scope;
    throw std::runtime_error("leaves the block");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(_mm_getcsr(), before);
  EXPECT_NE(tiny / 2.0f, 0.0f);
}
#endif

}  // namespace
}  // namespace ulvaren::plugin
