#pragma once
// Loads the test plug-in's bundle once per test and makes an instance the way Ardour does.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/vst3/strings.h"
#include "tests/host/component_handler.h"
#include "tests/host/host_context.h"
#include "tests/host/loaded_module.h"
#include "tests/host/plugin_instance.h"
#include "tests/host/run_loop.h"

namespace testgain_host {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3::testhost;

// The class id as its four words; its text form is the same on every system.
inline constexpr Uid kCid = MakeUid(0x7E57A11D, 0x6A1E4F01, 0x486C766B, 0x54476E31);
// The plug-in's parameters, then the host bypass the binding adds.
inline constexpr ParamID kGain = 0, kLatency = 1, kInvert = 2, kBypass = 3;
inline constexpr int32 kParamCount = 4;
inline constexpr uint32 kLatencySamples = 75;
// Normalised gain for a value in dB on the -60..12 dB range.
constexpr double GainNormalized(double db) { return (db + 60.0) / 72.0; }

class TestGainHost : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module = LoadedModule::Load(ULVAREN_TEST_GAIN_BUNDLE, &error);
    ASSERT_NE(module, nullptr) << error;
  }

  std::unique_ptr<PluginInstance> MakeInstance() {
    std::string error;
    auto instance = PluginInstance::Create(module->Factory(), kCid, context.Unknown(), &handler, &error);
    EXPECT_NE(instance, nullptr) << error;
    return instance;
  }

  static std::string Text(const char16_t* s) { return vst3::Utf16ToUtf8({s, vst3::Utf16Length(s, 128)}); }

  ManualRunLoop loop;
  FakeHostContext context;
  RecordingComponentHandler handler;
  std::unique_ptr<LoadedModule> module;
};

// The same, with one instance made before each test.
class TestGainInstance : public TestGainHost {
 protected:
  void SetUp() override {
    TestGainHost::SetUp();
    if (HasFatalFailure()) return;
    instance = MakeInstance();
    ASSERT_NE(instance, nullptr);
    controller = instance->Controller();
  }

  std::unique_ptr<PluginInstance> instance;
  IEditController* controller = nullptr;
};

}  // namespace testgain_host
