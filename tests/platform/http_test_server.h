#pragma once
// Runs tls_test_server.py (beside this file) for the HTTP client's tests: started with a folder
// for its certificates, ready once it printed its ports, stopped when this object goes. Should the
// test program die instead, the server sees its standard input close and exits by itself.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace ulvaren::testing {

class HttpTestServer {
 public:
  // Starting python and making five EC keys takes well under a second; this allows for a busy CI.
  static constexpr int kReadyTimeoutMs = 30000;
  static constexpr auto kStopTimeout = std::chrono::seconds(5);

  explicit HttpTestServer(const std::filesystem::path& folder) {
    const std::string script = (std::filesystem::path(__FILE__).parent_path() / "tls_test_server.py").string();
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
      mError = "cannot create a pipe";
      return;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
      close(input[0]), close(input[1]);
      mError = "cannot create a pipe";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const std::string folderText = folder.string();
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(folderText.c_str()), nullptr};
    const int spawned = posix_spawnp(&mPid, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    mStdin = input[1];
    mStdout = output[0];
    if (spawned != 0) {
      mPid = -1;
      mError = "cannot start python3";
      return;
    }
    ReadReadyLine();
  }

  ~HttpTestServer() {
    if (mStdin >= 0) close(mStdin);  // the server's signal to exit
    if (mStdout >= 0) close(mStdout);
    if (mPid <= 0) return;
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    while (waitpid(mPid, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  bool Ready() const { return mError.empty(); }
  const std::string& Error() const { return mError; }

  // The port of a listener: "plain", "tls", "wrongname", "stranger" or "mute".
  int Port(const std::string& listener) const {
    const auto found = mValues.find(listener);
    return found == mValues.end() ? 0 : std::stoi(found->second);
  }
  std::string CaFile() const { return mValues.count("ca") ? mValues.at("ca") : std::string(); }

 private:
  void ReadReadyLine() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyTimeoutMs);
    while (line.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd fd{mStdout, POLLIN, 0};
      if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
        mError = "the test server did not get ready in time";
        return;
      }
      char buffer[512];
      const ssize_t got = read(mStdout, buffer, sizeof buffer);
      if (got <= 0) {
        mError = "the test server exited before it was ready (see its message above)";
        return;
      }
      line.append(buffer, static_cast<size_t>(got));
    }
    line.resize(line.find('\n'));
    // The CA path comes last and takes the rest of the line, spaces and all.
    const auto ca = line.find(" ca=");
    if (line.rfind("ready ", 0) != 0 || ca == std::string::npos) {
      mError = "unexpected first line from the test server: " + line;
      return;
    }
    mValues["ca"] = line.substr(ca + 4);
    std::istringstream words(line.substr(0, ca));
    std::string word;
    words >> word;
    while (words >> word) {
      const auto equals = word.find('=');
      if (equals != std::string::npos) mValues[word.substr(0, equals)] = word.substr(equals + 1);
    }
    if (Port("plain") == 0 || Port("tls") == 0 || Port("wrongname") == 0 || Port("stranger") == 0 ||
        Port("mute") == 0 || CaFile().empty()) {
      mError = "incomplete ready line from the test server: " + line;
    }
  }

  pid_t mPid = -1;
  int mStdin = -1;
  int mStdout = -1;
  std::map<std::string, std::string> mValues;
  std::string mError;
};

}  // namespace ulvaren::testing
