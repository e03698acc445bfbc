/*
 * Runs an engine as a child process and talks to it over two pipes. The constructor spawns it and
 * keeps the parent's pipe ends; on failure the process id and both descriptors stay at -1, so
 * later sends, reads and waits give up at once. Send writes to one pipe, while ReadLine and
 * ReadToEnd both draw on one buffer that Fill tops up from the other. WaitForExit clears the
 * process id once the child is reaped, so the destructor cannot signal an id that is no longer its
 * own.
 */
#include "support/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#ifndef TARVIK_ENGINE_PATH
#error "TARVIK_ENGINE_PATH must name the engine executable"
#endif

extern char** environ;

namespace tarvik {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as a wait without end.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Takes the descriptor by reference and sets it to -1, so a second close does nothing instead of
// hitting a number that has since been reused.
void CloseDescriptor(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

std::string EngineProcess::DefaultEnginePath() {
  const char* path = std::getenv("TARVIK_ENGINE");
  return path != nullptr && *path != '\0' ? path : TARVIK_ENGINE_PATH;
}

EngineProcess::EngineProcess() : EngineProcess(DefaultEnginePath()) {}

EngineProcess::EngineProcess(const std::string& enginePath,
                             const std::vector<std::string>& arguments) {
  // A write to an engine that has already ended must fail, not kill the test.
  signal(SIGPIPE, SIG_IGN);

  int input[2], output[2];
  // Close-on-exec keeps the parent's ends out of the engine. If it inherited the write end of its
  // own input, CloseInput would never bring it an end of input. The copies made by dup2 below lack
  // the flag and survive.
  if (pipe2(input, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  // The engine starts with the signal dispositions a manager would give it,
  // not with the test's ignored SIGPIPE.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const char* launcherVariable = std::getenv("TARVIK_ENGINE_LAUNCHER");
  std::vector<std::string> words;
  // With a launcher set, the launcher is the program started and the engine path becomes its first
  // argument. The variable is taken as one word, not split at spaces.
  if (launcherVariable != nullptr && *launcherVariable != '\0') words.push_back(launcherVariable);
  words.push_back(enginePath);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers refer into the strings of words, which must not change until the spawn is done.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The error comes back as the result, not in errno.
  const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies. Were output[1] left open here, reading would never reach the end
  // of the output, even after the engine had gone.
  close(input[0]);
  close(output[1]);
  toEngine_ = input[1];
  fromEngine_ = output[0];
  if (error != 0) {
    CloseDescriptor(toEngine_);
    CloseDescriptor(fromEngine_);
    return;
  }
  pid_ = pid;
}

EngineProcess::~EngineProcess() {
  CloseDescriptor(toEngine_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  CloseDescriptor(fromEngine_);
}

bool EngineProcess::Send(std::string_view bytes) {
  // A pipe may accept only part of the bytes, so the loop goes on with the remainder.
  while (!bytes.empty()) {
    if (toEngine_ < 0) return false;
    const ssize_t written = write(toEngine_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void EngineProcess::CloseInput() { CloseDescriptor(toEngine_); }

void EngineProcess::CloseOutput() {
  CloseDescriptor(fromEngine_);
  outputEnded_ = true;
}

bool EngineProcess::Fill(int timeoutMs) {
  if (outputEnded_ || fromEngine_ < 0) return false;
  pollfd poll_fd{fromEngine_, POLLIN, 0};
  const int ready = poll(&poll_fd, 1, timeoutMs);
  if (ready <= 0) return false;
  char buffer[4096];
  const ssize_t count = read(fromEngine_, buffer, sizeof buffer);
  // An interrupted read counts as progress with nothing added; the callers loop and measure their
  // deadline afresh.
  if (count < 0 && errno == EINTR) return true;
  if (count <= 0) {
    outputEnded_ = true;
    return false;
  }
  pending_.append(buffer, static_cast<std::size_t>(count));
  return true;
}

// The deadline covers the whole line, however many pieces it arrives in. A line already buffered
// is returned even with a timeout of 0, and an incomplete one stays buffered on failure.
std::optional<std::string> EngineProcess::ReadLine(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end + 1);
      pending_.erase(0, end + 1);
      return line;
    }
    if (!Fill(MillisecondsLeft(deadline))) return std::nullopt;
  }
}

// The reply is simply the next unread line, so output left over from an earlier command would be
// taken for it.
std::optional<std::string> EngineProcess::Ask(std::string_view commandLine, int timeoutMs) {
  if (!Send(commandLine) || !Send("\n")) return std::nullopt;
  return ReadLine(timeoutMs);
}

std::string EngineProcess::ReadToEnd(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Fill(MillisecondsLeft(deadline))) {
  }
  std::string rest;
  rest.swap(pending_);
  return rest;
}

std::optional<int> EngineProcess::WaitForExit(int timeoutMs) {
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      // Without WUNTRACED, waitpid reports only ended children, so one that did not exit was
      // killed by a signal: signal 11 gives 139.
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return 128 + WTERMSIG(status);
    }
    if (done < 0 && errno != EINTR) return std::nullopt;
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace tarvik
