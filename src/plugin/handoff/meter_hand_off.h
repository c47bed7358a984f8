#pragma once
// The Limiter's meter values on their way from the audio thread to the host's gain-reduction
// query and to the editor's meters: lock-free float maxima raised by the audio thread after each
// block and taken by exchange on the other side.

#include <atomic>

#include "src/plugin/handoff/atomic_peak.h"

namespace ulvaren::plugin {

class MeterHandOff {
 public:
  // [audio] After every block: reduction in dB (>= 0), output peak linear. The editor's
  // maxima are raised only while its meters are shown.
  void Publish(float reductionDb, float outputPeak, bool metering) {
    mBlockReduction.store(reductionDb, kRelaxed);
    RaisePeak(mHostReductionPeak, reductionDb);
    if (metering) {
      RaisePeak(mMeterReductionPeak, reductionDb);
      RaisePeak(mMeterOutputPeak, outputPeak);
    }
  }

  // [any] (the thread the host polls from) The largest reduction since the last query; the next period
  // starts from the latest block's reduction rather than from 0.
  float TakeHostReduction() {
    return mHostReductionPeak.exchange(mBlockReduction.load(kRelaxed), kRelaxed);
  }
  // [host-call lock] (the idle tick) The editor's maxima since the last tick, cleared.
  float TakeMeterReduction() { return mMeterReductionPeak.exchange(0.0f, kRelaxed); }
  float TakeMeterOutputPeak() { return mMeterOutputPeak.exchange(0.0f, kRelaxed); }

  float BlockReduction() const { return mBlockReduction.load(kRelaxed); }

 private:
  static constexpr auto kRelaxed = std::memory_order_relaxed;

  std::atomic<float> mHostReductionPeak{0.0f};
  std::atomic<float> mBlockReduction{0.0f};  // the latest block's reduction
  std::atomic<float> mMeterReductionPeak{0.0f};
  std::atomic<float> mMeterOutputPeak{0.0f};
};

}  // namespace ulvaren::plugin
