#pragma once
// The command line of ulvaren-render:
//   ulvaren-render [--plugin PATH.vst3] [--set "Parameter Name=value" ...] [--block N] IN.wav OUT.wav

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/render/parameter_assignment.h"

namespace ulvaren::tools {

inline constexpr int kDefaultBlockFrames = 512;
// Far above what hosts use; keeps the buffers of one block small.
inline constexpr int kMaxBlockFrames = 65536;

struct RenderOptions {
  std::filesystem::path input;
  std::filesystem::path output;
  // Empty: the default bundle.
  std::optional<std::filesystem::path> plugin;
  std::vector<ParameterSetting> settings;
  int blockFrames = kDefaultBlockFrames;
  bool help = false;
};

// Throws ToolFailure (usage) for anything it cannot take as written. With --help, the other
// arguments are not required.
RenderOptions ParseCommandLine(const std::vector<std::string>& arguments);

// The usage text, ending in a newline.
std::string UsageText();

}  // namespace ulvaren::tools
