// The real engine executable as a child process, driven through pipes to its
// standard input and output. Every wait has a timeout, so a test that meets a
// hung or silent engine fails instead of hanging.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

class EngineProcess {
 public:
  static constexpr int DefaultTimeoutMs = 20000;

  // Starts the engine of DefaultEnginePath() (or the given path), through
  // the launcher named by the environment variable TARVIK_ENGINE_LAUNCHER
  // when it is set (for example "wine" for the Windows build), with the
  // given command-line arguments; Started() tells whether that worked.
  EngineProcess();
  explicit EngineProcess(const std::string& enginePath,
                         const std::vector<std::string>& arguments = {});

  // The environment variable TARVIK_ENGINE when it is set, else the engine
  // built beside the tests.
  static std::string DefaultEnginePath();
  // Kills the engine if it is still running.
  ~EngineProcess();
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  // Writes the bytes to the engine's standard input; false if it cannot.
  bool Send(std::string_view bytes);

  // Closes the engine's standard input: the end of its input.
  void CloseInput();

  // Closes the test's end of the engine's output, as a manager that has gone
  // away would.
  void CloseOutput();

  // The next output line including its "\n", or nothing when the output ends
  // or the timeout passes first.
  std::optional<std::string> ReadLine(int timeoutMs = DefaultTimeoutMs);

  // Sends one command line and reads one reply line.
  std::optional<std::string> Ask(std::string_view commandLine, int timeoutMs = DefaultTimeoutMs);

  // Everything the engine writes until it closes its output (or the timeout).
  std::string ReadToEnd(int timeoutMs = DefaultTimeoutMs);

  // The exit status once the engine has ended, or nothing when it is still
  // running after the timeout (it is then killed). A death by signal s is
  // given as 128 + s.
  std::optional<int> WaitForExit(int timeoutMs = DefaultTimeoutMs);

 private:
  // Reads what is available into pending_, waiting at most timeoutMs; false
  // at the end of the output or on the timeout.
  bool Fill(int timeoutMs);

  pid_t pid_ = -1;
  int toEngine_ = -1;
  int fromEngine_ = -1;
  bool outputEnded_ = false;
  std::string pending_;
};

}  // namespace tarvik
