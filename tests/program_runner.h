// Runs a program in a child process with chosen standard streams and
// environment, and collects what a user or a calling script would see.

#ifndef QUORVEL_TESTS_PROGRAM_RUNNER_H_
#define QUORVEL_TESTS_PROGRAM_RUNNER_H_

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::testing {

struct ProgramOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string input;              // fed to standard input, which then closes
  // Environment changes on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> setEnv;
  std::vector<std::string> unsetEnv;
  // Standard output goes to this path (opened for writing) instead of a
  // pipe; stdout is then empty in the result.
  std::optional<std::string> stdoutPath;
  bool closeStdout = false;  // start with descriptor 1 closed
};

struct ProgramResult {
  std::string stdoutText;
  std::string stderrText;
  int exitStatus = -1;  // exit status, or -1 when ended by a signal
  int termSignal = 0;   // the signal that ended it, or 0
};

// A running child. Standard input is a pipe kept open until CloseInput or
// Finish, so the child can be caught waiting at a prompt.
class ChildProcess {
 public:
  explicit ChildProcess(const ProgramOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Writes to the child's standard input.
  void WriteInput(const std::string& bytes);
  void CloseInput();
  // Reads standard output until it holds `text`; false on timeout or when
  // the child closed it first.
  bool WaitForOutput(
      const std::string& text,
      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
  void Signal(int signal);
  // Closes standard input, collects the rest of both outputs, waits.
  ProgramResult Finish();

  pid_t pid() const { return pid_; }

 private:
  void Drain(int timeoutMs);

  pid_t pid_ = -1;
  int inFd_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  ProgramResult result_;
};

// Starts the program, feeds it options.input, closes its input and waits.
ProgramResult RunProgram(const ProgramOptions& options);

// Reads a whole file; empty when it does not exist.
std::string ReadFile(const std::string& path);

}  // namespace quorvel::testing

#endif  // QUORVEL_TESTS_PROGRAM_RUNNER_H_
