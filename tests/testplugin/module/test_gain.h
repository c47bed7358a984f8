#pragma once
// The test plug-in: a gain with a switchable latency and a host bypass, built only on
// SingleComponentEffect and the module pieces, to prove them in hosts.

#include <array>
#include <atomic>

#include "framework/vst3/run_loop_timer.h"
#include "framework/vst3/single_component_effect.h"

namespace testgain {

using namespace Steinberg;
using namespace Steinberg::Vst;

enum ParamIds : ParamID { kGain = 0, kLatency = 1, kBypass = 2 };
inline constexpr int32 kNumParams = 3;

// Gain range in dB, mapped linearly onto 0..1.
inline constexpr double kMinGainDb = -60.0;
inline constexpr double kMaxGainDb = 12.0;
// The delay while Latency is on: small, and not a power of two, so a wrong report shows.
inline constexpr uint32 kLatencySamples = 75;
// Pending latency changes from the audio thread reach the host at this pace.
inline constexpr uint64 kTimerMs = 20;
inline constexpr int kMaxChannels = 2;

inline constexpr Uid kTestGainUid = MakeUid(0x7E57A11D, 0x6A1E4F01, 0x486C766B, 0x54476E31);

class TestGain final : public SingleComponentEffect {
 public:
  TestGain();
  static FUnknown* Create(void* context);

 protected:
  tresult OnInitialize() override;
  void OnTerminate() override;
  tresult OnSetProcessing(bool processing) override;
  tresult OnProcess(ProcessData& data) override;
  uint32 LatencySamples() const override;

  int32 ParameterCount() const override { return kNumParams; }
  bool DescribeParameter(int32 index, ParameterInfo& info) const override;
  bool ParameterToText(ParamID id, ParamValue normalized, std::string& utf8) const override;
  bool ParameterFromText(ParamID id, std::string_view utf8, ParamValue& normalized) const override;
  ParamValue NormalizedToPlain(ParamID id, ParamValue normalized) const override;
  ParamValue PlainToNormalized(ParamID id, ParamValue plain) const override;
  ParamValue NormalizedValue(ParamID id) const override;
  bool SetNormalizedValue(ParamID id, ParamValue normalized) override;

  bool SaveState(std::vector<std::uint8_t>& bytes) override;
  bool LoadState(std::span<const std::uint8_t> bytes) override;

 private:
  template <class Sample>
  void Run(ProcessData& data);
  void ApplyQueues(IParameterChanges* changes);
  void ClearDelay();

  // Written by the main thread (setParamNormalized, setState) and by the audio thread (queues).
  std::array<std::atomic<double>, kNumParams> mValues;
  // Set by the audio thread when a queue switched the latency; the run-loop timer on the main
  // thread takes it and tells the host.
  std::atomic<bool> mLatencyPending{false};
  vst3::RunLoopTimer mTimer;
  // Audio thread only (cleared while not processing).
  std::array<std::array<double, kLatencySamples>, kMaxChannels> mDelay{};
  uint32 mDelayPos = 0;
  bool mDelayWasOn = false;
};

}  // namespace testgain
