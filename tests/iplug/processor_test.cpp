/*
 * Tests the audio-side processor. It covers bypass as a latency-matched delay of the input, the
 * delay's history across processed and bypassed blocks, and how channels are filled. It also
 * covers an allocation-free audio path, latency clipping, the order in which rate, block size and
 * channel counts reach the plug-in, and channel I/O parsing. Global new and delete are replaced so
 * allocations can be counted. RunFrames pushes a known, never-repeating signal through
 * ProcessBuffers block by block, so every output sample can be checked by position.
 */
#include "framework/iplug/plug_processor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

// Counts allocations while armed, so a test can show that a path allocates nothing.
namespace {
std::atomic<bool> gCountAllocations{false};
std::atomic<int> gAllocations{0};

void* CountedAllocation(std::size_t size) {
  if (gCountAllocations.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
  // malloc(0) may return null, which would wrongly throw, so zero-byte requests ask for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
// Every allocation comes from malloc, so every delete form, sized or not, frees with std::free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace iplug {
namespace {

// Records what the framework hands to the plug-in; processing doubles every sample, so a
// processed block can be told from a passed-through one.
class RecordingProcessor : public IPlugProcessor {
 public:
  explicit RecordingProcessor(const char* io = "1-1 1-2 2-2") : IPlugProcessor(Config{.channelIOStr = io}) {}

  void ProcessBlock(double** inputs, double** outputs, int nFrames) override {
    ++blocks;
    seenInputs = NChannelsConnected(kInput);
    seenOutputs = NChannelsConnected(kOutput);
    seenOffline = GetRenderingOffline();
    for (int c = 0; c < seenOutputs; ++c) {
      // Channels beyond the connected inputs, or every channel when inputs is null, get zeros.
      // Every sample is doubled, so a processed block differs from a bypassed copy.
      for (int i = 0; i < nFrames; ++i) outputs[c][i] = (inputs != nullptr && c < seenInputs) ? 2.0 * inputs[c][i] : 0.0;
    }
  }
  void OnReset() override {
    ++resets;
    rateAtReset = GetSampleRate();
    blockSizeAtReset = GetBlockSize();
  }

  int blocks = 0;
  int resets = 0;
  int seenInputs = -1;
  int seenOutputs = -1;
  bool seenOffline = false;
  double rateAtReset = 0.0;
  int blockSizeAtReset = 0;
};

// A signal no two samples of which are equal: sample n of channel c.
double Signal(int c, long n) { return 1.0 + c * 0.5 + n * 1e-3; }

// Runs `total` frames through the processor in blocks of `block` frames, with the inputs in
// their own buffers or in the outputs' buffers (in place); returns the outputs.
std::vector<std::vector<double>> RunFrames(RecordingProcessor& p, int nIn, int nOut, long total, int block, bool inPlace,
                                     long startFrame = 0) {
  // Full-length results per output. The block buffers below are reused for every block, so each
  // block is copied out before the next one overwrites it.
  std::vector<std::vector<double>> out(static_cast<std::size_t>(nOut), std::vector<double>(static_cast<std::size_t>(total)));
  std::vector<std::vector<double>> in(static_cast<std::size_t>(nIn), std::vector<double>(static_cast<std::size_t>(block)));
  std::vector<std::vector<double>> buf(static_cast<std::size_t>(nOut), std::vector<double>(static_cast<std::size_t>(block)));
  std::vector<double*> inPtr(static_cast<std::size_t>(nIn)), outPtr(static_cast<std::size_t>(nOut));
  for (long pos = 0; pos < total; pos += block) {
    const int n = static_cast<int>(std::min<long>(block, total - pos));
    for (int c = 0; c < nOut; ++c) outPtr[c] = buf[c].data();
    for (int c = 0; c < nIn; ++c) {
      // In place, input channel c shares output c's buffer, so the processor has to read each
      // input before it writes that output.
      inPtr[c] = (inPlace && c < nOut) ? buf[c].data() : in[c].data();
      for (int i = 0; i < n; ++i) inPtr[c][i] = Signal(c, startFrame + pos + i);
    }
    p.ProcessBuffers(inPtr.data(), nIn, outPtr.data(), nOut, n);
    for (int c = 0; c < nOut; ++c) std::copy_n(buf[c].begin(), n, out[c].begin() + pos);
  }
  return out;
}

TEST(IPlugProcessorBypass, PassThroughIsTheInputDelayedByTheLatency) {
  struct Case {
    int latency;
    int block;
    bool inPlace;
  };
  const Case kCases[] = {{0, 64, false},   {0, 64, true},     {1, 1, false},    {72, 64, true},
                         {72, 7, false},   {300, 4096, true}, {4000, 512, false}, {IPlugProcessor::kMaxLatency, 8192, true},
                         {IPlugProcessor::kMaxLatency, 333, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "latency " << c.latency << " block " << c.block << (c.inPlace ? " in place" : ""));
    RecordingProcessor p;
    p.PrepareProcessing(48000.0, 8192);
    p.SetLatency(c.latency);
    p.SetBypassed(true);
    // Three times kMaxLatency frames run well past even the longest delay, so each case checks
    // both the leading zeros and a long stretch of delayed input.
    const long total = 3L * IPlugProcessor::kMaxLatency;
    const auto out = RunFrames(p, 2, 2, total, c.block, c.inPlace);
    EXPECT_EQ(p.blocks, 0);
    for (int ch = 0; ch < 2; ++ch) {
      for (long n = 0; n < total; ++n) {
        // Worked case with latency 72: frames 0 to 71 are silence, and frame 72 carries input
        // frame 0.
        const double expected = n < c.latency ? 0.0 : Signal(ch, n - c.latency);
        ASSERT_EQ(out[ch][n], expected) << "channel " << ch << " frame " << n;
      }
    }
  }
}

TEST(IPlugProcessorBypass, ABypassContinuesFromTheHistoryOfProcessedBlocks) {
  RecordingProcessor p;
  p.PrepareProcessing(48000.0, 512);
  p.SetLatency(100);
  RunFrames(p, 2, 2, 1000, 256, true);  // processed: the delay is fed all the same
  // 1000 frames in blocks of 256 make four calls, of 256, 256, 256 and 232 frames.
  EXPECT_EQ(p.blocks, 4);
  p.SetBypassed(true);
  const auto out = RunFrames(p, 2, 2, 500, 256, true, 1000);
  EXPECT_EQ(p.blocks, 4);
  // Output frame 1000+n is input frame 900+n, which the processed blocks wrote into the delay.
  for (long n = 0; n < 500; ++n) ASSERT_EQ(out[1][n], Signal(1, 1000 + n - 100));

  // Processing again calls the plug-in; a new preparation forgets the history.
  p.SetBypassed(false);
  RunFrames(p, 2, 2, 10, 10, false);
  EXPECT_EQ(p.blocks, 5);
  p.PrepareProcessing(44100.0, 512);
  p.SetBypassed(true);
  const auto fresh = RunFrames(p, 2, 2, 100, 100, false);
  // Frame 99 is still inside the 100-frame latency, and the history cleared by the new preparation
  // gives 0 rather than old input.
  EXPECT_EQ(fresh[0][99], 0.0);
}

TEST(IPlugProcessorBypass, ChannelsBeyondTheInputsCopyTheFirstOutput) {
  RecordingProcessor p;
  p.SetLatency(3);
  p.SetBypassed(true);
  const auto monoToStereo = RunFrames(p, 1, 2, 50, 16, false);
  EXPECT_EQ(monoToStereo[1], monoToStereo[0]);
  // With latency 3, frame 10 of both outputs holds frame 7 of the single input.
  EXPECT_EQ(monoToStereo[0][10], Signal(0, 7));

  RecordingProcessor silent;
  silent.SetBypassed(true);
  std::vector<double> left(8, 9.0), right(8, 9.0);
  double* outs[] = {left.data(), right.data()};
  // Null inputs while bypassed overwrite the 9.0 fill with silence.
  silent.ProcessBuffers(nullptr, 2, outs, 2, 8);
  EXPECT_EQ(left, std::vector<double>(8, 0.0));
  EXPECT_EQ(right, std::vector<double>(8, 0.0));
}

TEST(IPlugProcessorBypass, ChangingTheLatencyOnTheAudioPathNeverAllocates) {
  RecordingProcessor p;
  p.PrepareProcessing(48000.0, 256);
  std::vector<double> l(256, 0.5), r(256, -0.5);
  double* bufs[] = {l.data(), r.data()};
  const int latencies[] = {0, 72, 288, IPlugProcessor::kMaxLatency, 5, 0};

  // The counter itself sees an allocation.
  static std::atomic<std::vector<double>*> sink{nullptr};
  gAllocations = 0;
  gCountAllocations = true;
  sink = new std::vector<double>(4);
  gCountAllocations = false;
  ASSERT_GE(gAllocations.load(), 1);
  delete sink.exchange(nullptr);

  gAllocations = 0;
  gCountAllocations = true;
  for (int round = 0; round < 4; ++round) {
    for (int latency : latencies) {
      p.SetLatency(latency);
      // Bypass alternates by round, so both paths see every latency change, including the jump to
      // kMaxLatency and back.
      p.SetBypassed(round % 2 == 0);
      p.ProcessBuffers(bufs, 2, bufs, 2, 256);
    }
  }
  p.ResetProcessing();
  gCountAllocations = false;
  // The window covers 24 blocks and a reset, so any growth of the delay's storage on this path
  // would be counted here.
  EXPECT_EQ(gAllocations.load(), 0);
}

TEST(IPlugProcessorLatency, SetLatencyClipsToWhatTheDelayCanFollow) {
  struct Case {
    int set, expected;
  };
  const Case kCases[] = {{0, 0}, {72, 72}, {-5, 0}, {IPlugProcessor::kMaxLatency, IPlugProcessor::kMaxLatency},
                         {IPlugProcessor::kMaxLatency + 1, IPlugProcessor::kMaxLatency}};
  RecordingProcessor p;
  EXPECT_EQ(p.GetLatency(), 0);
  for (const auto& c : kCases) {
    p.SetLatency(c.set);
    EXPECT_EQ(p.GetLatency(), c.expected) << c.set;
  }
  // A latency given in Config is applied at construction.
  IPlugProcessor configured(Config{.latency = 64});
  EXPECT_EQ(configured.GetLatency(), 64);
}

TEST(IPlugProcessorEntry, RateAndBlockSizeAreSetBeforeOnResetAndChannelsBeforeProcessBlock) {
  RecordingProcessor p;
  EXPECT_EQ(p.GetSampleRate(), IPlugProcessor::kDefaultSampleRate);
  p.PrepareProcessing(96000.0, 480);
  EXPECT_EQ(p.resets, 1);
  EXPECT_EQ(p.rateAtReset, 96000.0);
  EXPECT_EQ(p.blockSizeAtReset, 480);
  p.PrepareProcessing(std::numeric_limits<double>::quiet_NaN(), 0);  // keeps what it had
  EXPECT_EQ(p.rateAtReset, 96000.0);
  EXPECT_EQ(p.blockSizeAtReset, 480);
  p.ResetProcessing();
  // Three resets: both preparations call OnReset, including the one with invalid arguments, and
  // ResetProcessing adds one more.
  EXPECT_EQ(p.resets, 3);

  p.SetRenderingOffline(true);
  const auto out = RunFrames(p, 1, 2, 32, 32, false);
  EXPECT_EQ(p.seenInputs, 1);
  EXPECT_EQ(p.seenOutputs, 2);
  EXPECT_TRUE(p.seenOffline);
  EXPECT_EQ(out[0][5], 2.0 * Signal(0, 5));

  // No connected output: the plug-in still sees the block (its metering follows it).
  std::vector<double> in(16, 1.0);
  double* ins[] = {in.data()};
  p.ProcessBuffers(ins, 1, nullptr, 0, 16);
  // The counter reads 2 because the RunFrames call above was a single 32-frame block.
  EXPECT_EQ(p.blocks, 2);
  EXPECT_EQ(p.seenOutputs, 0);
  p.ProcessBuffers(ins, 1, nullptr, 0, 0);
  // A zero-frame buffer never reaches ProcessBlock.
  EXPECT_EQ(p.blocks, 2);
}

TEST(ChannelIO, ParsesTheOfferedConfigurations) {
  struct Case {
    const char* text;
    std::vector<IOConfig> expected;
  };
  // A token must be exactly two numbers joined by one dash. x, 3-, -2, 1-2-3 and 99-1 are dropped
  // while the valid tokens around them stay. Empty or null text falls back to a single 2-2
  // configuration.
  const Case kCases[] = {
      {"1-1 1-2 2-2", {{1, 1}, {1, 2}, {2, 2}}},
      {"  2-2\t0-2 ", {{2, 2}, {0, 2}}},
      {"1-1 x 3- -2 1-2-3 99-1 2-1", {{1, 1}, {2, 1}}},
      {"", {{2, 2}}},
      {nullptr, {{2, 2}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(ParseChannelIO(c.text), c.expected);
  }
  const ChannelIO io("1-1 1-2 2-2");
  EXPECT_TRUE(io.LegalIO(1, 2));
  // Only listed pairs are legal, so 2-in-1-out and 0-in-2-out are rejected even though each count
  // appears in another pair.
  EXPECT_FALSE(io.LegalIO(2, 1));
  EXPECT_FALSE(io.LegalIO(0, 2));
  EXPECT_EQ(io.MaxNChannels(kInput), 2);
  EXPECT_EQ(io.MaxNChannels(kOutput), 2);
}

}  // namespace
}  // namespace iplug
