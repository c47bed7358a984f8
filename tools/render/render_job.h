#pragma once
// One render: the input file through the plug-in, offline, into the output file.

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "tools/render/command_line.h"

namespace ulvaren::tools {

struct RenderEnvironment {
  // The bundle built alongside the tool; may be empty.
  std::filesystem::path buildBundle;
  std::FILE* summary = stdout;
  std::FILE* progress = stderr;
  bool progressEnabled = false;
  // Set from a signal handler; the render stops at the next block boundary.
  const std::atomic<bool>* interrupted = nullptr;
};

// Throws ToolFailure for every failure; the output file then does not exist (or is left as it
// was), and no partial file stays behind.
void Render(const RenderOptions& options, const RenderEnvironment& environment);

}  // namespace ulvaren::tools
