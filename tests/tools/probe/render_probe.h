#pragma once
// A plug-in for testing the render host: it passes audio through only when both the set-up and
// the block say offline, scales it by its stepped Mode (1, 2 or 3 times), accepts only the
// common sample rates, reports its Reduction parameter through IGainReductionInfo once it has
// processed a block, and with Fail on fails every block after the first.

#include <array>
#include <atomic>

#include "framework/vst3/gain_reduction.h"
#include "framework/vst3/single_component_effect.h"

namespace renderprobe {

using namespace Steinberg;
using namespace Steinberg::Vst;

enum ParamIds : ParamID { kReduction = 0, kMode = 1, kMeter = 2, kFail = 3 };
inline constexpr int32 kNumParams = 4;
inline constexpr double kMaxReductionDb = 24.0;
// Mode's plain values are 0, 1 and 2.
inline constexpr int32 kModeSteps = 2;
inline constexpr double kAcceptedRatesHz[] = {44100.0, 48000.0, 96000.0};

inline constexpr Uid kProbeUid = MakeUid(0x7E57A11D, 0x52454E44, 0x486C766B, 0x50524F42);

class RenderProbe final : public SingleComponentEffect, public Presonus::IGainReductionInfo {
 public:
  RenderProbe();
  static FUnknown* Create(void* context);

  tresult queryInterface(const TUID iid, void** obj) override;
  uint32 addRef() override { return SingleComponentEffect::addRef(); }
  uint32 release() override { return SingleComponentEffect::release(); }
  // Any thread; 0 until a block was processed.
  double getGainReductionValueInDb() override { return mReported.load(); }

 protected:
  tresult OnSetupProcessing(const ProcessSetup& setup) override;
  tresult OnProcess(ProcessData& data) override;

  int32 ParameterCount() const override { return kNumParams; }
  bool DescribeParameter(int32 index, ParameterInfo& info) const override;
  ParamValue NormalizedToPlain(ParamID id, ParamValue normalized) const override;
  ParamValue PlainToNormalized(ParamID id, ParamValue plain) const override;
  ParamValue NormalizedValue(ParamID id) const override;
  bool SetNormalizedValue(ParamID id, ParamValue normalized) override;

 private:
  template <class Sample>
  void Run(ProcessData& data, double gain);

  // Main thread (setParamNormalized) and audio thread (queues).
  std::array<std::atomic<double>, kNumParams> mValues;
  // Written by the audio thread after each block, read by whoever polls.
  std::atomic<double> mReported{0.0};
  // Audio thread only.
  bool mProcessedOne = false;
};

}  // namespace renderprobe
