#pragma once
// The test plug-in: a stereo gain with a polarity switch and a switchable latency, built only
// from the framework (IPlugVST3) the way the real plug-in is, to prove the binding in hosts.

#include <array>

#include "framework/vst3/plug_vst3.h"

namespace testgain {

enum EParams { kGain = 0, kLatency = 1, kInvert = 2, kNumParams = 3 };

// The delay while Latency is on: small, and not a power of two, so a wrong report shows.
inline constexpr int kLatencySamples = 75;
inline constexpr int kMaxChannels = 2;

inline constexpr Steinberg::Uid kTestGainUid = Steinberg::MakeUid(0x7E57A11D, 0x6A1E4F01, 0x486C766B, 0x54476E31);

class TestGain final : public iplug::IPlugVST3 {
 public:
  explicit TestGain(const iplug::InstanceInfo& info);
  // The factory's create function: the new instance's processor interface, or null.
  static Steinberg::FUnknown* Create(void* context);

  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
  void OnReset() override;
  void OnIdle() override;

 private:
  int WantedLatency() const;
  void ClearDelay();

  // Audio thread, and OnReset outside processing.
  std::array<std::array<double, kLatencySamples>, kMaxChannels> mDelay{};
  int mDelayPos = 0;
  bool mDelayWasOn = false;
};

}  // namespace testgain
