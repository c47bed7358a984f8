#pragma once
// The one way the tools report failure: a message for the user and the exit status it means.

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace ulvaren::tools {

inline constexpr int kExitOk = 0;
// Bad input: a file, the plug-in bundle or the plug-in itself.
inline constexpr int kExitFailure = 1;
// The command line asked for something that cannot be done as written.
inline constexpr int kExitUsage = 2;
// Stopped by SIGINT or SIGTERM (128 + SIGINT, as shells report it).
inline constexpr int kExitInterrupted = 130;

class ToolFailure : public std::runtime_error {
 public:
  ToolFailure(int exitCode, const std::string& message) : std::runtime_error(message), mExitCode(exitCode) {}
  int ExitCode() const { return mExitCode; }

 private:
  int mExitCode;
};

[[noreturn]] inline void FailInput(const std::string& message) { throw ToolFailure(kExitFailure, message); }
[[noreturn]] inline void FailUsage(const std::string& message) { throw ToolFailure(kExitUsage, message); }

// Runs body (which returns an exit status) and turns any failure into "tool: message" on
// stderr and its exit status.
template <class Body>
int ReportingFailures(const char* tool, Body&& body) {
  try {
    return body();
  } catch (const ToolFailure& failure) {
    std::fprintf(stderr, "%s: %s\n", tool, failure.what());
    return failure.ExitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", tool, e.what());
    return kExitFailure;
  }
}

}  // namespace ulvaren::tools
