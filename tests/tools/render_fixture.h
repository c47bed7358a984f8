#pragma once
// A folder of its own per test, the built tools and bundles, and the checks every render test
// makes of the tool's output.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/audio_files.h"
#include "tests/tools/tool_process.h"

namespace ulvaren::testing {

inline const std::filesystem::path kRenderTool = ULVAREN_RENDER_TOOL;
inline const std::filesystem::path kDemoTool = ULVAREN_DEMO_TOOL;
inline const std::filesystem::path kTestGainBundle = ULVAREN_TEST_GAIN_BUNDLE;
inline const std::filesystem::path kProbeBundle = ULVAREN_RENDER_PROBE_BUNDLE;
inline const std::filesystem::path kRefusingBundle = ULVAREN_RENDER_REFUSING_BUNDLE;
// Empty while the module is not part of the build.
inline const std::filesystem::path kPluginBundle = ULVAREN_PLUGIN_BUNDLE;
// The test gain's delay with its Latency switch on.
inline constexpr int kTestGainLatency = 75;

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override;

  std::filesystem::path Path(const std::string& name) const { return folder / name; }
  ToolResult Render(const std::vector<std::string>& arguments, const ToolOptions& options = {}) const {
    return RunTool(kRenderTool, arguments, folder, options);
  }

  std::filesystem::path folder;
};

// The value of the summary line "key: value" in out, or "" when there is none.
std::string SummaryValue(const std::string& out, const std::string& key);

// 10^(db/20).
double DbToGain(double db);

}  // namespace ulvaren::testing
