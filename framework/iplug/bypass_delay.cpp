/*
 * Keeps one ring of kMaxDelayFrames samples per channel, and all channels share one write
 * position, so Feed and Process move every line forward together. Feed only records the input.
 * Process reads each delayed frame before writing the new one, then advances the shared position
 * by the block length. Line points into the storage that Prepare allocates.
 */
#include "framework/iplug/bypass_delay.h"

#include <algorithm>
#include <cstring>

namespace iplug {

void BypassDelay::Prepare(int nChannels) {
  // A negative count becomes 0, so no lines are made and every channel counts as past NChannels().
  mChannels = std::max(nChannels, 0);
  mLines = std::make_unique<double[]>(static_cast<std::size_t>(mChannels) * kMaxDelayFrames);
  mWrite = 0;
}

void BypassDelay::Clear() {
  // Skipped before Prepare, when there is no storage to zero.
  if (mLines) std::fill_n(mLines.get(), static_cast<std::size_t>(mChannels) * kMaxDelayFrames, 0.0);
  mWrite = 0;
}

void BypassDelay::Write(int channel, const double* in, int nFrames) {
  double* line = Line(channel);
  // The mask wraps the index: with mWrite 16380 and 10 frames, the frames land at 16380..16383,
  // then 0..5.
  for (int i = 0; i < nFrames; ++i) line[(mWrite + i) & kMask] = in[i];
}

void BypassDelay::Feed(double** inputs, int nIn, int nFrames) {
  if (nFrames <= 0) return;
  const int channels = inputs != nullptr ? std::min(nIn, mChannels) : 0;
  for (int c = 0; c < channels; ++c) Write(c, inputs[c], nFrames);
  // Advanced even when no channel was written, so the position keeps step with the frames that
  // went by.
  mWrite = (mWrite + nFrames) & kMask;
}

void BypassDelay::Process(double** inputs, double** outputs, int nIn, int nOut, int nFrames, int delayFrames) {
  if (nFrames <= 0 || outputs == nullptr || nOut <= 0) {
    Feed(inputs, nIn, nFrames);
    return;
  }
  const int delay = std::clamp(delayFrames, 0, kMaxDelayFrames);
  const int n = inputs != nullptr ? std::min(std::max(nIn, 0), nOut) : 0;
  for (int c = 0; c < n; ++c) {
    const double* in = inputs[c];
    double* out = outputs[c];
    // A zero delay still records the input, so a later non-zero delay finds history in the line.
    if (c >= mChannels || delay == 0) {
      if (c < mChannels) Write(c, in, nFrames);
      if (out != in) std::memmove(out, in, sizeof(double) * static_cast<std::size_t>(nFrames));
      continue;
    }
    double* line = Line(c);
    for (int i = 0; i < nFrames; ++i) {
      const double x = in[i];
      // Reads delay frames behind the write slot: mWrite 5, i 0, delay 10 gives -5 & kMask =
      // 16379. With a delay of kMaxDelayFrames the index is the write slot itself, read before the
      // next line overwrites it.
      const double y = line[(mWrite + i - delay) & kMask];
      line[(mWrite + i) & kMask] = x;
      out[i] = y;
    }
  }
  // Lines of inputs that no output shows still follow their input.
  const int fedOnly = inputs != nullptr ? std::min(std::max(nIn, 0), mChannels) : 0;
  for (int c = n; c < fedOnly; ++c) Write(c, inputs[c], nFrames);
  mWrite = (mWrite + nFrames) & kMask;

  // Extra outputs copy output 0, which is already final; with no paired channel at all they are
  // silent.
  for (int c = n; c < nOut; ++c) {
    if (n == 0) {
      std::fill_n(outputs[c], nFrames, 0.0);
    } else if (outputs[c] != outputs[0]) {
      std::memcpy(outputs[c], outputs[0], sizeof(double) * static_cast<std::size_t>(nFrames));
    }
  }
}

}  // namespace iplug
