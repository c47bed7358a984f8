#pragma once
// The delay that a host bypass passes the audio through, so the output keeps the latency the host
// was told. It is fed with the input of every block, bypassed or not, so a bypass that starts
// continues the signal from its own history. Storage is allocated once, for the largest latency;
// changing the delay and processing never allocate. Feed and Process [audio]; Prepare in the
// processor's constructor, Clear [reset].

#include <memory>

namespace iplug {

class BypassDelay {
 public:
  // The longest delay: 16384 frames, 85 ms at 192 kHz.
  static constexpr int kMaxDelayFrames = 16384;

  // Allocates the lines for this many channels, all zero.
  void Prepare(int nChannels);
  void Clear();
  int NChannels() const { return mChannels; }

  // Not bypassed: feeds the input of the first min(nIn, NChannels()) channels into the lines.
  void Feed(double** inputs, int nIn, int nFrames);
  // Bypassed: feeds the input like Feed and sets outputs[c] = input c delayed by delayFrames
  // (clipped to 0 .. kMaxDelayFrames) for c < min(nIn, nOut); further outputs copy output 0, or
  // are silent without inputs. Each frame is read before it is written, so any block length works
  // and an output may be the same buffer as its input. Channels past NChannels() pass undelayed.
  void Process(double** inputs, double** outputs, int nIn, int nOut, int nFrames, int delayFrames);

 private:
  static constexpr int kMask = kMaxDelayFrames - 1;
  static_assert((kMaxDelayFrames & kMask) == 0, "the ring index wraps with a mask");

  // Writes the frames at the ring position without moving it.
  void Write(int channel, const double* in, int nFrames);
  double* Line(int channel) { return mLines.get() + static_cast<long>(channel) * kMaxDelayFrames; }

  std::unique_ptr<double[]> mLines;
  int mChannels = 0;
  // Ring position of the next frame to write, the same for every channel.
  int mWrite = 0;
};

}  // namespace iplug
