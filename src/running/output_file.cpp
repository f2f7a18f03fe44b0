#include "running/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "io/fd_write.h"
#include "running/temporary_watch.h"
#include "values/parameter_text.h"

namespace quorvel::running {
namespace {

// Temporary names are short and do not grow with the target's, so that a
// target whose name is as long as the file system allows can be replaced.
constexpr char kTemporaryPrefix[] = ".quorvel-";
constexpr char kTemporaryPattern[] = ".quorvel-XXXXXX";
constexpr int kTemporaryLetters = 6;
// Names tried before giving up when others of the folder take them.
constexpr int kNameAttempts = 100;

// A name beside the target that no other writer is likely to pick; linkat
// refuses one that exists.
std::string TemporaryName() {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name = kTemporaryPrefix;
  for (int i = 0; i < kTemporaryLetters; ++i) name += kLetters[pick(engine)];
  return name;
}

// The folder part of `path` with its slash ("dir/", "/"), or "" for a name
// in the working folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The mode a new file gets: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Gives the new file behind `fd` what it takes over from the file it
// replaces: the owner and group when root (before the mode, as a change of
// owner clears the set-id bits), and the mode. 0, or an errno value.
int TakeOver(int fd, const ReplacedFile& replaced) {
  if (geteuid() == 0 && fchown(fd, replaced.owner, replaced.group) != 0) {
    return errno;
  }
  return fchmod(fd, replaced.mode) == 0 ? 0 : errno;
}

}  // namespace

std::expected<Output, WriteError> Output::Open(
    const std::optional<std::string>& path) {
  if (!path) return StandardOutput();
  std::string shown = values::Quoted(*path);
  const auto target = FindOutputTarget(*path);
  if (!target) {
    return std::unexpected("cannot write " + shown + ": " + target.error());
  }
  switch (target->kind) {
    case OutputTarget::Kind::kDescriptor:
      return Output(Route::kDescriptor, target->descriptor, std::move(shown));
    case OutputTarget::Kind::kDevice: {
      // As a shell redirect: a FIFO waits here for its reader.
      const int fd =
          open(target->path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) {
        return std::unexpected("cannot write " + shown + ": " +
                               std::strerror(errno));
      }
      return Output(Route::kDevice, fd, std::move(shown));
    }
    case OutputTarget::Kind::kFile:
      break;
  }
  return OpenFile(*target, std::move(shown));
}

std::expected<Output, WriteError> Output::OpenFile(const OutputTarget& target,
                                                   std::string shownName) {
  Output output(Route::kUnnamed, -1, std::move(shownName));
  output.targetPath_ = target.path;
  output.folder_ = FolderOf(target.path);
  const std::string folder = output.folder_.empty() ? "." : output.folder_;
  output.fd_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  int openError = errno;
  if (output.fd_ < 0 && (openError == EISDIR || openError == EOPNOTSUPP)) {
    output.route_ = Route::kNamed;
    std::string temporary = output.folder_ + kTemporaryPattern;
    SignalsBlocked blocked;
    output.fd_ = mkostemp(temporary.data(), O_CLOEXEC);
    openError = errno;
    if (output.fd_ >= 0) {
      output.temporaryPath_ = std::move(temporary);
      output.watch_ = WatchTemporary(output.temporaryPath_);
    }
  }
  if (output.fd_ < 0) return std::unexpected(output.Failure(openError));
  int error = 0;
  if (target.replaced) {
    error = TakeOver(output.fd_, *target.replaced);
  } else if (output.route_ == Route::kNamed) {
    // mkostemp makes 0600; O_TMPFILE applied the umask already.
    error = fchmod(output.fd_, NewFileMode()) == 0 ? 0 : errno;
  }
  if (error != 0) return std::unexpected(output.Failure(error));
  return output;
}

Output Output::StandardOutput() {
  return Output(Route::kDescriptor, STDOUT_FILENO, "standard output");
}

Output Output::Memory(std::string& sink) {
  Output output(Route::kMemory, -1, "memory");
  output.sink_ = &sink;
  return output;
}

Output Output::Stream(StreamWrite write) {
  Output output(Route::kStream, -1, "the answer");
  output.stream_ = std::move(write);
  return output;
}

Output::Output(Output&& other) noexcept
    : route_(std::exchange(other.route_, Route::kDescriptor)),
      fd_(std::exchange(other.fd_, -1)),
      shownName_(std::move(other.shownName_)),
      targetPath_(std::move(other.targetPath_)),
      folder_(std::move(other.folder_)),
      temporaryPath_(std::exchange(other.temporaryPath_, std::string())),
      watch_(std::exchange(other.watch_, -1)),
      sink_(std::exchange(other.sink_, nullptr)),
      stream_(std::move(other.stream_)) {}

Output::~Output() {
  if (route_ == Route::kDescriptor) return;
  if (fd_ >= 0) close(fd_);
  if (!temporaryPath_.empty()) {
    unlink(temporaryPath_.c_str());
    ForgetTemporary(watch_);
  }
}

WriteError Output::Failure(int errorNumber) const {
  return "cannot write " + shownName_ + ": " + std::strerror(errorNumber);
}

namespace {

// Set once, never cleared: a pipe's reader does not come back.
std::atomic<bool> standardOutputReaderGone{false};

}  // namespace

bool Output::StandardOutputReaderGone() {
  return standardOutputReaderGone.load();
}

std::expected<void, WriteError> Output::Write(std::string_view bytes) {
  if (route_ == Route::kMemory) {
    sink_->append(bytes);
    return {};
  }
  if (route_ == Route::kStream) return stream_(bytes);
  errno = 0;
  if (WriteFully(fd_, bytes)) return {};
  // A write that made no progress leaves errno unset.
  const int errorNumber = errno != 0 ? errno : EIO;
  if (errorNumber == EPIPE && route_ == Route::kDescriptor &&
      fd_ == STDOUT_FILENO) {
    standardOutputReaderGone.store(true);
  }
  return std::unexpected(Failure(errorNumber));
}

std::expected<void, WriteError> Output::Commit() {
  switch (route_) {
    case Route::kDescriptor:
    case Route::kMemory:
    case Route::kStream:
      return {};
    case Route::kDevice: {
      const int closed = close(std::exchange(fd_, -1));
      if (closed != 0) return std::unexpected(Failure(errno));
      return {};
    }
    case Route::kUnnamed:
      return CommitUnnamed();
    case Route::kNamed:
      return CommitNamed();
  }
  return {};
}

// Links the unnamed file to a temporary name through /proc (which, unlike
// AT_EMPTY_PATH, needs no privilege), then renames that over the target.
// The descriptor stays open on a failure; the destructor closes it.
std::expected<void, WriteError> Output::CommitUnnamed() {
  if (fsync(fd_) != 0) return std::unexpected(Failure(errno));
  const std::string source = "/proc/self/fd/" + std::to_string(fd_);
  int error = EEXIST;
  for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
    const std::string temporary = folder_ + TemporaryName();
    // A signal on this thread waits until the name is gone again; one on
    // another thread finds the name watched.
    SignalsBlocked blocked;
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporary.c_str(),
               AT_SYMLINK_FOLLOW) != 0) {
      error = errno;
      continue;
    }
    const int watch = WatchTemporary(temporary);
    error = rename(temporary.c_str(), targetPath_.c_str()) == 0 ? 0 : errno;
    if (error != 0) unlink(temporary.c_str());
    ForgetTemporary(watch);
    break;
  }
  if (error != 0) return std::unexpected(Failure(error));
  // The data is on the disk and under its name: nothing is left to report.
  close(std::exchange(fd_, -1));
  return {};
}

std::expected<void, WriteError> Output::CommitNamed() {
  const int synced = fsync(fd_) == 0 ? 0 : errno;
  const int closed = close(std::exchange(fd_, -1)) == 0 ? 0 : errno;
  if (synced != 0 || closed != 0) {
    return std::unexpected(Failure(synced != 0 ? synced : closed));
  }
  SignalsBlocked blocked;
  if (rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
    return std::unexpected(Failure(errno));
  }
  ForgetTemporary(std::exchange(watch_, -1));
  temporaryPath_.clear();
  return {};
}

}  // namespace quorvel::running
