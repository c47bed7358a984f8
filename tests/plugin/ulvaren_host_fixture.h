#pragma once
// Loads the Ulvaren bundle of this build once per test and makes instances the way Ardour does.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/vst3/strings.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/host/loaded_module.h"
#include "tests/host/plugin_instance.h"
#include "tests/host/process_block.h"
#include "tests/host/run_loop.h"

namespace ulvaren_host {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3::testhost;

// The class id as its four words; its text form is the same on every system.
inline constexpr Uid kCid = MakeUid(0xF2AEE70D, 0x00DE4F4E, 0x486C766B, 0x486C556C);
// The 45 parameters, then the host bypass the framework adds.
inline constexpr ParamID kHostBypass = 45;
inline constexpr int32 kParamCount = 46;

inline std::string Text(const char16_t* s) { return vst3::Utf16ToUtf8({s, vst3::Utf16Length(s, 128)}); }

class UlvarenHost : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module = LoadedModule::Load(ULVAREN_BUNDLE, &error);
    ASSERT_NE(module, nullptr) << error;
  }

  std::unique_ptr<PluginInstance> MakeInstance() {
    std::string error;
    auto made = PluginInstance::Create(module->Factory(), kCid, context.Unknown(), &handler, &error);
    EXPECT_NE(made, nullptr) << error;
    return made;
  }

  ManualRunLoop loop;
  FakeHostContext context;
  RecordingComponentHandler handler;
  std::unique_ptr<LoadedModule> module;
};

// The same, with one instance made before each test.
class UlvarenInstance : public UlvarenHost {
 protected:
  void SetUp() override {
    UlvarenHost::SetUp();
    if (HasFatalFailure()) return;
    instance = MakeInstance();
    ASSERT_NE(instance, nullptr);
    controller = instance->Controller();
    processor = instance->Processor();
  }

  // A parameter set the way a host's generic editor sets it, from a plain value.
  void SetPlain(ParamID id, double plain) {
    ASSERT_EQ(controller->setParamNormalized(id, controller->plainParamToNormalized(id, plain)), kResultOk);
  }
  double Plain(ParamID id) { return controller->normalizedParamToPlain(id, controller->getParamNormalized(id)); }

  std::unique_ptr<PluginInstance> instance;
  IEditController* controller = nullptr;
  IAudioProcessor* processor = nullptr;
};

template <class Sample>
Planar<Sample> Impulse(int channels, std::size_t length, std::size_t at, Sample level = 0.5) {
  Planar<Sample> out(static_cast<std::size_t>(channels), std::vector<Sample>(length, 0));
  for (auto& c : out) c[at] = level;
  return out;
}

template <class Sample>
int FirstNonZero(const std::vector<Sample>& x) {
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] != 0) return static_cast<int>(i);
  return -1;
}

}  // namespace ulvaren_host
