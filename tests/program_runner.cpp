/*
 * Starts a program under test in a forked child, with its standard streams wired to pipes, files,
 * a closed descriptor or a pseudo-terminal, and gathers what it writes. ChildProcess and
 * TerminalProcess each own the child's pid and the parent's ends of its streams. Their waiting
 * methods and Finish all drain through CollectOutput into one result_, so text read while waiting
 * is still in the result that Finish returns. Finish reads until the outputs close, then reaps the
 * child; a destructor kills and reaps any child not yet reaped. The free helpers probe for a
 * private /dev, watch a child's open files, read and list files, and match usage errors.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "io/testing/refused_call.h"

namespace quorvel::testing {

namespace {

// Gives the calling process a mount namespace of its own and a fresh /dev
// in it (ProgramOptions::privateDev); false when that is not allowed.
bool MakePrivateDev() {
  // unshare comes first so the later mounts land in the new namespace. The recursive MS_PRIVATE
  // keeps the tmpfs over /dev from propagating to the machine's namespace. The && chain stops at
  // the first failing step.
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("quorvel-dev", "/dev", "tmpfs", 0, "mode=755") == 0 &&
         symlink("/proc/self/fd/1", "/dev/stdout") == 0 &&
         symlink("/proc/self/fd/2", "/dev/stderr") == 0 &&
         symlink("/proc/self/fd", "/dev/fd") == 0;
}

void MakePipe(int fds[2]) {
  // O_CLOEXEC keeps stray pipe ends out of exec'd programs. dup2 onto 0, 1 or 2 clears the flag,
  // so only those copies survive. A leaked write end would hold off the EOF that CollectOutput
  // waits for.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
}

// Returns true when bytes were appended or the read was interrupted. On EOF or any other error,
// such as EIO from a terminal master whose child is gone, it closes fd and sets it to -1, which
// CollectOutput treats as closed.
bool ReadSome(int& fd, std::string& into) {
  if (fd < 0) return false;
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  if (n < 0 && errno == EINTR) return true;
  close(fd);
  fd = -1;
  return false;
}

// Reads the child's output and error descriptors into `result` until the
// output holds `text` (true), or, for an empty `text`, until both are closed
// (true); false when `timeout` passes first or the output closes before
// `text` shows.
bool CollectOutput(int& outFd, int& errFd, ProgramResult& result,
                   const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (text.empty()) {
      if (outFd < 0 && errFd < 0) return true;
    } else {
      if (result.stdoutText.find(text) != std::string::npos) return true;
      if (outFd < 0) return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The deadline is fixed before the loop, so repeated wakeups never stretch the total wait
    // beyond `timeout`.
    if (left.count() <= 0) return false;
    // poll() passes over a closed (negative) descriptor.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    // A poll timeout or EINTR just loops back, where the deadline and the stop conditions are
    // checked again.
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    // revents also carries POLLHUP, so a closed writer leads to the read that sees EOF and closes
    // the descriptor.
    if (fds[0].revents) ReadSome(outFd, result.stdoutText);
    if (fds[1].revents) ReadSome(errFd, result.stderrText);
  }
}

// Shrinks the pipe to one page and fills it.
void FillPipe(int fds[2]) {
  // F_SETPIPE_SZ returns the capacity actually set, and the filler uses that size, so the write
  // fills the pipe exactly.
  const int size = fcntl(fds[1], F_SETPIPE_SZ, 4096);
  if (size <= 0) throw std::runtime_error("F_SETPIPE_SZ failed");
  const std::string filler(static_cast<std::size_t>(size), '#');
  if (write(fds[1], filler.data(), filler.size()) != size) {
    throw std::runtime_error("cannot fill the pipe");
  }
}

// Waits for the child and records how it ended.
void Reap(pid_t& pid, ProgramResult& result) {
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
  // Only one branch applies: a signal leaves exitStatus at -1, and a normal exit leaves termSignal
  // at 0.
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.termSignal = WTERMSIG(status);
}

// How long Finish waits for a child to close its outputs.
constexpr std::chrono::milliseconds kFinishTimeout(60000);

}  // namespace

ChildProcess::ChildProcess(const ProgramOptions& options) {
  int in[2], out[2], err[2];
  MakePipe(in);
  MakePipe(out);
  MakePipe(err);
  // The pipe is filled before fork, so the child's first write to standard error already finds it
  // full.
  if (options.stderrFull) FillPipe(err);
  std::vector<char*> argv;
  for (const auto& arg : options.argv)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Environment edits happen only in the child, after fork, so the test process is unchanged.
    for (const auto& [name, value] : options.setEnv)
      setenv(name.c_str(), value.c_str(), 1);
    for (const auto& name : options.unsetEnv) unsetenv(name.c_str());
    // An ignored SIGPIPE would survive execv, so the default is restored; a write to a reader that
    // is gone then ends the program by signal.
    signal(SIGPIPE, SIG_DFL);
    if (options.closeStdin) {
      close(0);
    } else if (options.stdinPath) {
      const int fd = open(options.stdinPath->c_str(), O_RDONLY);
      // Each setup failure has its own exit status (127 open or exec, 125 rlimit, 124 privateDev,
      // 126 runAs, 123 refuseTmpfile), so a test can tell which step failed.
      if (fd < 0) _exit(127);
      dup2(fd, 0);
      close(fd);
    } else {
      dup2(in[0], 0);
    }
    dup2(err[1], 2);
    if (options.closeStdout) {
      close(1);
    } else if (options.stdoutReaderGone) {
      // The read end closes before exec, so the program's first write to standard output meets a
      // pipe with no reader.
      int gone[2];
      if (pipe(gone) != 0) _exit(127);
      close(gone[0]);
      dup2(gone[1], 1);
      close(gone[1]);
    } else if (options.stdoutPath) {
      const int fd =
          open(options.stdoutPath->c_str(),
               O_WRONLY | O_CREAT | (options.stdoutAppend ? O_APPEND : O_TRUNC),
               0666);
      if (fd < 0) _exit(127);
      dup2(fd, 1);
      close(fd);
    } else {
      dup2(out[1], 1);
    }
    if (options.fileSizeLimit) {
      // The soft and hard limits are equal, so the program cannot raise its own limit.
      const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    if (options.noCoreFile) {
      const rlimit none{0, 0};
      if (setrlimit(RLIMIT_CORE, &none) != 0) _exit(125);
    }
    // privateDev must come before runAs, because mounting needs the privileges that setresuid
    // drops. Groups change before the uid for the same reason.
    if (options.privateDev && !MakePrivateDev()) _exit(124);
    if (options.runAs) {
      const auto [uid, gid] = *options.runAs;
      if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
          setresuid(uid, uid, uid) != 0) {
        _exit(126);
      }
    }
    if (options.refuseTmpfile &&
        !RefuseCall(RefusedCall::kTmpfileOpen, EOPNOTSUPP)) {
      _exit(123);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent closes the child's ends. Otherwise out[1] and err[1] would stay open here, and the
  // outputs would never reach EOF.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  inFd_ = in[1];
  outFd_ = out[0];
  errFd_ = err[0];
  // WriteInput drains both outputs while it writes. A child that writes a lot before reading
  // therefore cannot deadlock with the test.
  if (!options.input.empty()) WriteInput(options.input);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    // The child is killed and reaped here only when Finish has not run, since Reap sets pid_ to
    // -1.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {inFd_, outFd_, errFd_}) {
    if (fd >= 0) close(fd);
  }
}

void ChildProcess::WriteInput(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size() && inFd_ >= 0) {
    pollfd fds[3] = {
        {inFd_, POLLOUT, 0}, {outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    // When ten seconds pass with no descriptor ready, the rest of the input is dropped.
    if (poll(fds, 3, 10000) <= 0) break;
    if (fds[1].revents) ReadSome(outFd_, result_.stdoutText);
    if (fds[2].revents) ReadSome(errFd_, result_.stderrText);
    // POLLERR or POLLHUP on the write end means the child's input has no reader left, so the
    // remaining bytes are dropped.
    if (fds[0].revents & (POLLERR | POLLHUP)) break;
    if (fds[0].revents & POLLOUT) {
      // A write may be partial; `done` advances by what was taken, and EINTR or EAGAIN retries.
      const ssize_t n = write(inFd_, bytes.data() + done, bytes.size() - done);
      if (n > 0)
        done += static_cast<std::size_t>(n);
      else if (n < 0 && errno != EINTR && errno != EAGAIN)
        break;
    }
  }
}

void ChildProcess::CloseInput() {
  if (inFd_ >= 0) close(inFd_);
  inFd_ = -1;
}

bool ChildProcess::WaitForOutput(const std::string& text,
                                 std::chrono::milliseconds timeout) {
  return CollectOutput(outFd_, errFd_, result_, text, timeout);
}

void ChildProcess::Signal(int signal) { kill(pid_, signal); }

ProgramResult ChildProcess::Finish() {
  CloseInput();
  // Reads until both outputs close or a minute passes, then blocks in Reap until the child exits.
  CollectOutput(outFd_, errFd_, result_, "", kFinishTimeout);
  Reap(pid_, result_);
  return result_;
}

TerminalProcess::TerminalProcess(const ProgramOptions& options) {
  int err[2];
  MakePipe(err);
  std::vector<char*> argv;
  for (const auto& arg : options.argv)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // forkpty makes the new pseudo-terminal the child's controlling terminal on descriptors 0, 1 and
  // 2. Descriptor 2 is then replaced by the err pipe.
  pid_ = forkpty(&masterFd_, nullptr, nullptr, nullptr);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    for (const auto& [name, value] : options.setEnv)
      setenv(name.c_str(), value.c_str(), 1);
    for (const auto& name : options.unsetEnv) unsetenv(name.c_str());
    signal(SIGPIPE, SIG_DFL);
    dup2(err[1], 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(err[1]);
  errFd_ = err[0];
  // Close-on-exec keeps later children from inheriting the master, which would keep the terminal
  // open after Hangup.
  fcntl(masterFd_, F_SETFD, FD_CLOEXEC);
}

TerminalProcess::~TerminalProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {masterFd_, errFd_}) {
    if (fd >= 0) close(fd);
  }
}

void TerminalProcess::Type(const std::string& bytes) {
  std::size_t done = 0;
  // Writes block, with no poll, if the terminal's input queue is full.
  while (done < bytes.size() && masterFd_ >= 0) {
    const ssize_t n =
        write(masterFd_, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR)
      break;
  }
}

bool TerminalProcess::WaitForScreen(const std::string& text,
                                    std::chrono::milliseconds timeout) {
  // Once the child is gone the master reports EIO: the screen is closed.
  return CollectOutput(masterFd_, errFd_, result_, text, timeout);
}

// Closing the master hangs up the terminal. The child's reads and writes on it then fail, and the
// kernel may send it SIGHUP.
void TerminalProcess::Hangup() {
  if (masterFd_ >= 0) close(masterFd_);
  masterFd_ = -1;
}

ProgramResult TerminalProcess::Finish() {
  // There is no input to close: the screen reaches its end when the child is gone and the master
  // reports EIO.
  CollectOutput(masterFd_, errFd_, result_, "", kFinishTimeout);
  Reap(pid_, result_);
  return result_;
}

ProgramResult RunProgram(const ProgramOptions& options) {
  ChildProcess child(options);
  return child.Finish();
}

ProgramResult RunQuorvel(std::vector<std::string> arguments,
                         std::string input) {
  ProgramOptions options;
  // argv[0] is QUORVEL_BINARY, the path that execv runs.
  options.argv = {QUORVEL_BINARY};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.input = std::move(input);
  return RunProgram(options);
}

bool PrivateDevAvailable() {
  // The probe runs in a throwaway child, so the namespace and mounts never touch the test process.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) _exit(MakePrivateDev() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool WaitForFileBeingWritten(pid_t pid, const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string prefix = folder + "/";
  const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
  // There are 1000 tries 10 ms apart, about ten seconds. stat on a /proc fd entry follows the link
  // to the open file, so the size is seen even for an unnamed file.
  for (int i = 0; i < 1000; ++i) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(descriptors, error)) {
      const fs::path target = fs::read_symlink(entry.path(), error);
      struct stat status {};
      if (!error && target.string().starts_with(prefix) &&
          stat(entry.path().c_str(), &status) == 0 && status.st_size > 0) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string ReadFile(const std::string& path) {
  // A missing file fails to open, which leaves the two iterators equal and the result empty.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of this statement; write failures go unreported.
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorting makes the list independent of directory order.
  std::ranges::sort(names);
  return names;
}

bool IsUsageError(const ProgramResult& result, std::string_view message) {
  const std::string& error = result.stderrText;
  // The find condition means exactly one newline, as the last byte. For example, "quorvel: bad
  // (see x)\n" passes, but a second line fails.
  return result.exitStatus == 2 && result.stdoutText.empty() &&
         error.starts_with("quorvel: " + std::string(message) + " (see") &&
         error.find('\n') == error.size() - 1;
}

}  // namespace quorvel::testing
