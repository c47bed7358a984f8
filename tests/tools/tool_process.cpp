/*
 * Runs a program with posix_spawn, taking stdin from /dev/null, sending stdout to a file in the
 * given folder and stderr to a second file or to a new pseudo-terminal. The child gets the test
 * program's environment, with ToolOptions entries overriding or adding names. Wait reaps the
 * child, turns its status into an exit code, collects both streams and deletes the capture files;
 * a ToolProcess that is never waited on is killed and reaped by its destructor. RunTool starts and
 * waits in one call, and FilesIn lists a folder without the capture files.
 */
#include "tests/tools/tool_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace ulvaren::testing {

namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // The file is read in binary mode, so the captured bytes come back unchanged.
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ToolProcess::ToolProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const ToolOptions& options)
    : mOutPath(folder / ".tool-stdout"), mErrPath(folder / ".tool-stderr") {
  // A map lets an option replace an inherited variable of the same name, and entries without '='
  // are dropped.
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const auto equals = entry.find('=');
    if (equals != std::string::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  for (const auto& [name, value] : options.environment) variables[name] = value;
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : variables) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  // envp and argv point into envStrings and argStrings, which must stay alive until posix_spawn
  // returns.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStrings{program.string()};
  argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, mOutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int slave = -1;
  if (options.stderrTerminal) {
    mTerminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (mTerminal < 0 || grantpt(mTerminal) != 0 || unlockpt(mTerminal) != 0)
      throw std::runtime_error("no pseudo-terminal");
    // The slave end is handed to the child as stderr and closed here after the spawn. The child
    // then holds the only slave descriptor, and reading the master stops once the child exits.
    slave = open(ptsname(mTerminal), O_RDWR | O_NOCTTY);
    posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, mErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // posix_spawn takes program as a path, with no PATH search, and returns an error number instead
  // of setting errno.
  const int failed = posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (slave >= 0) close(slave);
  if (failed != 0) throw std::runtime_error("cannot start " + program.string());
}

ToolProcess::~ToolProcess() {
  if (mPid > 0) {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
  if (mTerminal >= 0) close(mTerminal);
}

void ToolProcess::Signal(int signal) { kill(mPid, signal); }

ToolResult ToolProcess::Wait() {
  ToolResult result;
  if (mTerminal >= 0) {
    // Read while it runs: a terminal holds only a few kilobytes.
    char buffer[4096];
    ssize_t got;
    while ((got = read(mTerminal, buffer, sizeof buffer)) > 0) result.err.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  waitpid(mPid, &status, 0);
  mPid = -1;
  // A child ended by SIGTERM (15), for example, gives 143; a normal exit gives its own status.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = Slurp(mOutPath);
  if (mTerminal < 0) result.err = Slurp(mErrPath);
  std::error_code ignored;
  std::filesystem::remove(mOutPath, ignored);
  std::filesystem::remove(mErrPath, ignored);
  return result;
}

ToolResult RunTool(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, const ToolOptions& options) {
  return ToolProcess(program, arguments, folder, options).Wait();
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != ".tool-stdout" && name != ".tool-stderr") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ulvaren::testing
