// Runs a program in a child process with chosen standard streams and
// environment, and collects what a user or a calling script would see: its
// outputs, and the files it reads and leaves.

#ifndef QUORVEL_TESTS_PROGRAM_RUNNER_H_
#define QUORVEL_TESTS_PROGRAM_RUNNER_H_

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::testing {

struct ProgramOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string input;              // fed to standard input, which then closes
  // Standard input is this file instead of a pipe; `input` is then unused.
  std::optional<std::string> stdinPath;
  // Environment changes on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> setEnv;
  std::vector<std::string> unsetEnv;
  // Standard output goes to this path (opened for writing) instead of a
  // pipe; stdout is then empty in the result.
  std::optional<std::string> stdoutPath;
  // stdoutPath is opened for appending, as >> opens it.
  bool stdoutAppend = false;
  bool closeStdout = false;  // start with descriptor 1 closed
  bool closeStdin = false;   // start with descriptor 0 closed
  // Standard output is a pipe whose reading end is already closed.
  bool stdoutReaderGone = false;
  // Run as this user and group, with no supplementary groups (the test
  // process must be root), e.g. to meet file modes that root would bypass.
  std::optional<std::pair<uid_t, gid_t>> runAs;
  // The largest file the child may write (RLIMIT_FSIZE), in bytes.
  std::optional<rlim_t> fileSizeLimit;
  // Standard error is a pipe that is already full when the child starts,
  // so its first write blocks until the test reads; the filler bytes ('#')
  // come first in stderrText.
  bool stderrFull = false;
  // open(2) with O_TMPFILE fails with EOPNOTSUPP, as on a file system
  // without it (see io/testing/refused_call.h).
  bool refuseTmpfile = false;
  // No core file when a signal ends the child.
  bool noCoreFile = false;
  // The child has a mount namespace of its own whose /dev is an empty tmpfs
  // but for the links stdout, stderr and fd into /proc/self/fd, so that a
  // program that mistreats /dev/stdout cannot harm the machine's (the test
  // process must be root; see PrivateDevAvailable).
  bool privateDev = false;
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
  // Standard output as read so far (by WaitForOutput).
  const std::string& StdoutSoFar() const { return result_.stdoutText; }

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int inFd_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  ProgramResult result_;
};

// A child whose standard input and output are a new pseudo-terminal, its
// controlling terminal, as in an interactive session. Standard error stays a
// pipe, so diagnostics are read apart from the screen and after the terminal
// is gone. options.argv, setEnv and unsetEnv apply; the rest is ignored.
class TerminalProcess {
 public:
  explicit TerminalProcess(const ProgramOptions& options);
  ~TerminalProcess();
  TerminalProcess(const TerminalProcess&) = delete;
  TerminalProcess& operator=(const TerminalProcess&) = delete;

  // Types `bytes` at the terminal: control characters such as Ctrl-C (3)
  // act as the terminal's keys do.
  void Type(const std::string& bytes);
  // Reads the screen until it holds `text`; false on timeout or when the
  // terminal closed first.
  bool WaitForScreen(
      const std::string& text,
      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
  // Closes the terminal, as closing its window does.
  void Hangup();
  // Collects the rest of the screen and standard error, waits. The screen
  // text lands in stdoutText.
  ProgramResult Finish();

 private:
  pid_t pid_ = -1;
  int masterFd_ = -1;
  int errFd_ = -1;
  ProgramResult result_;
};

// Starts the program, feeds it options.input, closes its input and waits.
ProgramResult RunProgram(const ProgramOptions& options);

// Runs the built quorvel with `arguments`, `input` on its standard input.
ProgramResult RunQuorvel(std::vector<std::string> arguments,
                         std::string input = "");

// Whether a child can be given a private /dev (ProgramOptions::privateDev):
// false without the privilege to make a mount namespace.
bool PrivateDevAvailable();

// Waits until the process `pid` has a file in `folder` open with something
// written to it, named or not (an O_TMPFILE file has no name); false after
// ten seconds without.
bool WaitForFileBeingWritten(pid_t pid, const std::string& folder);

// Reads a whole file; empty when it does not exist.
std::string ReadFile(const std::string& path);

// Writes `text` as the whole of the file at `path`, byte for byte.
void WriteText(const std::string& path, const std::string& text);

// True when `result` is a usage error whose message is `message`: status 2,
// nothing on standard output, and one line on standard error,
// "quorvel: MESSAGE (see ...)".
bool IsUsageError(const ProgramResult& result, std::string_view message);

// The names of the files in `folder`, sorted: what a run left behind.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

}  // namespace quorvel::testing

#endif  // QUORVEL_TESTS_PROGRAM_RUNNER_H_
