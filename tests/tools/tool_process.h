#pragma once
// Runs a built tool as a user would: its own process, its output captured, optionally stderr on
// a terminal, and a signal sent while it runs.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ulvaren::testing {

struct ToolResult {
  // The exit status, or 128 + the signal that ended the process.
  int exitCode = -1;
  std::string out;
  std::string err;
};

struct ToolOptions {
  // Added to (or replacing in) the test program's own environment.
  std::vector<std::pair<std::string, std::string>> environment;
  // stderr on a pseudo-terminal instead of a file.
  bool stderrTerminal = false;
};

class ToolProcess {
 public:
  // Starts program with arguments; its output goes to files in folder.
  ToolProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
              const std::filesystem::path& folder, const ToolOptions& options = {});
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;
  ~ToolProcess();

  void Signal(int signal);
  // Waits for the end and collects the output.
  ToolResult Wait();

 private:
  pid_t mPid = -1;
  int mTerminal = -1;
  std::filesystem::path mOutPath;
  std::filesystem::path mErrPath;
};

ToolResult RunTool(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, const ToolOptions& options = {});

// The names in folder, sorted (to show that nothing was left behind).
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

}  // namespace ulvaren::testing
