/*
 * Replaces a file so that readers see either the old file or the complete new one. The bytes are
 * written to a fresh temporary beside the target, which is then renamed over it. TemporaryPath
 * names candidates in the target's own folder, and WriteWholeFile creates one exclusively, writes
 * and closes it, and renames it. Each failure unlinks the temporary and returns a FileWriteError,
 * whose reason joins the failed step with the system's message for errno.
 */
#include "io/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "io/fd_write.h"

namespace quorvel {
namespace {

// Names already taken by another writer are skipped; this many tries.
constexpr int kNameAttempts = 100;

std::string SystemReason(std::string_view what, int error) {
  return std::string(what) + ": " + std::generic_category().message(error);
}

// The temporary's path: a hidden name in the target's folder, so that the
// rename stays within one file system.
std::string TemporaryPath(const std::string& path, int attempt) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // For example, /a/b.csv with process id 42 on attempt 0 gives /a/.b.csv.42.0.tmp.
  return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." +
         std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
}

}  // namespace

std::expected<void, FileWriteError> WriteWholeFile(const std::string& path,
                                                   std::string_view bytes) {
  const auto failure = [&path](std::string reason) {
    return std::unexpected(FileWriteError{path, std::move(reason)});
  };
  std::string temporary;
  int fd = -1;
  // O_EXCL makes an existing name fail with EEXIST, which moves on to the next attempt number; any
  // other error ends the loop at once.
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    temporary = TemporaryPath(path, attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    return failure(SystemReason("cannot create a file beside it", errno));
  }
  const bool written = WriteFully(fd, bytes);
  // errno is saved before close, since close may overwrite it.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    return failure(written ? SystemReason("cannot close it", closeError)
                           : SystemReason("cannot write it", writeError));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    return failure(SystemReason("cannot replace it", renameError));
  }
  return {};
}

}  // namespace quorvel
