#include "program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quorvel::testing {

namespace {

void MakePipe(int fds[2]) {
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
}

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

}  // namespace

ChildProcess::ChildProcess(const ProgramOptions& options) {
  int in[2], out[2], err[2];
  MakePipe(in);
  MakePipe(out);
  MakePipe(err);
  std::vector<char*> argv;
  for (const auto& arg : options.argv)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    for (const auto& [name, value] : options.setEnv)
      setenv(name.c_str(), value.c_str(), 1);
    for (const auto& name : options.unsetEnv) unsetenv(name.c_str());
    signal(SIGPIPE, SIG_DFL);
    if (options.closeStdin) {
      close(0);
    } else {
      dup2(in[0], 0);
    }
    dup2(err[1], 2);
    if (options.closeStdout) {
      close(1);
    } else if (options.stdoutReaderGone) {
      int gone[2];
      if (pipe(gone) != 0) _exit(127);
      close(gone[0]);
      dup2(gone[1], 1);
      close(gone[1]);
    } else if (options.stdoutPath) {
      const int fd =
          open(options.stdoutPath->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (fd < 0) _exit(127);
      dup2(fd, 1);
      close(fd);
    } else {
      dup2(out[1], 1);
    }
    if (options.runAs) {
      const auto [uid, gid] = *options.runAs;
      if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
          setresuid(uid, uid, uid) != 0) {
        _exit(126);
      }
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  inFd_ = in[1];
  outFd_ = out[0];
  errFd_ = err[0];
  if (!options.input.empty()) WriteInput(options.input);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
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
    if (poll(fds, 3, 10000) <= 0) break;
    if (fds[1].revents) ReadSome(outFd_, result_.stdoutText);
    if (fds[2].revents) ReadSome(errFd_, result_.stderrText);
    if (fds[0].revents & (POLLERR | POLLHUP)) break;
    if (fds[0].revents & POLLOUT) {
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
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (result_.stdoutText.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || outFd_ < 0) return false;
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    if (fds[0].revents) ReadSome(outFd_, result_.stdoutText);
    if (fds[1].revents) ReadSome(errFd_, result_.stderrText);
  }
  return true;
}

void ChildProcess::Signal(int signal) { kill(pid_, signal); }

void ChildProcess::Drain(int timeoutMs) {
  while (outFd_ >= 0 || errFd_ >= 0) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) return;
    if (fds[0].revents) ReadSome(outFd_, result_.stdoutText);
    if (fds[1].revents) ReadSome(errFd_, result_.stderrText);
  }
}

ProgramResult ChildProcess::Finish() {
  CloseInput();
  Drain(60000);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (WIFEXITED(status)) result_.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.termSignal = WTERMSIG(status);
  return result_;
}

TerminalProcess::TerminalProcess(const ProgramOptions& options) {
  int err[2];
  MakePipe(err);
  std::vector<char*> argv;
  for (const auto& arg : options.argv)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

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
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (result_.stdoutText.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || masterFd_ < 0) return false;
    pollfd fds[2] = {{masterFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    // Once the child is gone the master reports EIO: the screen is closed.
    if (fds[0].revents) ReadSome(masterFd_, result_.stdoutText);
    if (fds[1].revents) ReadSome(errFd_, result_.stderrText);
  }
  return true;
}

void TerminalProcess::Hangup() {
  if (masterFd_ >= 0) close(masterFd_);
  masterFd_ = -1;
}

void TerminalProcess::ReadScreen(int timeoutMs) {
  while (masterFd_ >= 0 || errFd_ >= 0) {
    pollfd fds[2] = {{masterFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) return;
    if (fds[0].revents) ReadSome(masterFd_, result_.stdoutText);
    if (fds[1].revents) ReadSome(errFd_, result_.stderrText);
  }
}

ProgramResult TerminalProcess::Finish() {
  ReadScreen(60000);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (WIFEXITED(status)) result_.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.termSignal = WTERMSIG(status);
  return result_;
}

ProgramResult RunProgram(const ProgramOptions& options) {
  ChildProcess child(options);
  return child.Finish();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

}  // namespace quorvel::testing
