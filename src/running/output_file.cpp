#include "running/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "io/fd_write.h"
#include "values/parameter_text.h"

namespace quorvel::running {
namespace {

// The temporary file the signal handlers remove. Plain static storage: no
// start-up work, readable from a handler.
char gTemporaryPath[PATH_MAX];
volatile sig_atomic_t gTemporaryPathSet = 0;

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporaryAndDie(int signalNumber) {
  if (gTemporaryPathSet) unlink(gTemporaryPath);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void WatchTemporary(const std::string& path) {
  if (path.size() >= sizeof gTemporaryPath) return;
  std::memcpy(gTemporaryPath, path.c_str(), path.size() + 1);
  gTemporaryPathSet = 1;
  struct sigaction action = {};
  action.sa_handler = RemoveTemporaryAndDie;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kCleanupSignals) {
    sigaddset(&action.sa_mask, signalNumber);
  }
  for (int signalNumber : kCleanupSignals) {
    sigaction(signalNumber, &action, nullptr);
  }
}

void ForgetTemporary() { gTemporaryPathSet = 0; }

// The folder part of `path` and a name beside the target that no one else
// will pick.
std::string TemporaryPattern(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name =
      slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".XXXXXX";
}

// The mode a new file gets: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::expected<Output, WriteError> Output::Open(
    const std::optional<std::string>& path) {
  if (!path) return StandardOutput();
  std::string temporary = TemporaryPattern(*path);
  // Blocked while the file is made, so a signal cannot leave it unnamed.
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  for (int signalNumber : kCleanupSignals) sigaddset(&blocked, signalNumber);
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  const int openError = errno;
  if (fd >= 0) {
    WatchTemporary(temporary);
    fchmod(fd, NewFileMode());
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (fd < 0) {
    return std::unexpected("cannot write " + values::Quoted(*path) + ": " +
                           std::strerror(openError));
  }
  return Output(fd, values::Quoted(*path), std::move(temporary), *path);
}

Output Output::StandardOutput() {
  return Output(STDOUT_FILENO, "standard output", "", "");
}

Output::Output(Output&& other) noexcept
    : fd_(other.fd_),
      shownName_(std::move(other.shownName_)),
      temporaryPath_(std::exchange(other.temporaryPath_, std::string())),
      targetPath_(std::move(other.targetPath_)) {}

Output::~Output() {
  if (temporaryPath_.empty()) return;
  close(fd_);
  unlink(temporaryPath_.c_str());
  ForgetTemporary();
}

WriteError Output::Failure(int errorNumber) const {
  return "cannot write " + shownName_ + ": " + std::strerror(errorNumber);
}

std::expected<void, WriteError> Output::Write(std::string_view bytes) {
  errno = 0;
  if (WriteFully(fd_, bytes)) return {};
  // A write that made no progress leaves errno unset.
  return std::unexpected(Failure(errno != 0 ? errno : EIO));
}

std::expected<void, WriteError> Output::Commit() {
  if (temporaryPath_.empty()) return {};
  if (fsync(fd_) != 0 || close(fd_) != 0) {
    const int error = errno;
    fd_ = -1;
    return std::unexpected(Failure(error));
  }
  fd_ = -1;
  if (rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
    return std::unexpected(Failure(errno));
  }
  ForgetTemporary();
  temporaryPath_.clear();
  return {};
}

}  // namespace quorvel::running
