/*
 * Decides, before any work, what an output path writes to. A path naming a descriptor of this
 * process is checked only for being open for writing. Any other path has the symbolic links of its
 * last component followed by hand, and the result is examined with stat: folders, sockets and
 * block devices are refused, and character devices and FIFOs become device targets. An existing
 * regular file must pass a write check with the effective ids and must grant write to someone; its
 * mode, owner and group are kept so that the new file can take them over. A missing file is
 * accepted, and creating it reports any failure.
 */
#include "running/output_target.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace quorvel::running {
namespace {

// As many links as the kernel follows in one path before ELOOP.
constexpr int kMostLinks = 40;

std::string Reason(int errorNumber) { return std::strerror(errorNumber); }

// "/dev/fd/" followed by a descriptor number, or empty.
std::optional<int> FdNumber(std::string_view path) {
  constexpr std::string_view kPrefix = "/dev/fd/";
  if (!path.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = path.substr(kPrefix.size());
  // from_chars accepts a leading minus sign, so "/dev/fd/-1" would otherwise give -1; requiring a
  // digit first leaves only decimal digits.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
    return std::nullopt;
  }
  int number = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A number too large for int gives result_out_of_range, and trailing text such as "1x" stops end
  // short of the last character; both are refused.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return number;
}

// The descriptor as an output, refused when it is closed or open for
// reading only: writing to it would fail with EBADF.
[[nodiscard]] std::expected<OutputTarget, std::string> DescriptorTarget(
    int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  // O_WRONLY and O_RDWR pass. A closed descriptor makes fcntl fail, and it is refused with the
  // same EBADF reason as a read-only one.
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
    return std::unexpected(Reason(EBADF));
  }
  OutputTarget target;
  target.kind = OutputTarget::Kind::kDescriptor;
  target.descriptor = descriptor;
  return target;
}

}  // namespace

std::optional<int> NamedDescriptor(std::string_view path) {
  // The normalizing works on the text alone, so "//dev/./fd/3" becomes "/dev/fd/3", while a
  // symbolic link pointing at /dev/stdout is not recognized here.
  const std::string normal =
      std::filesystem::path(path).lexically_normal().string();
  if (normal == "/dev/stdout") return STDOUT_FILENO;
  if (normal == "/dev/stderr") return STDERR_FILENO;
  return FdNumber(normal);
}

std::expected<std::string, int> FollowLinks(const std::string& path) {
  std::string current = path;
  // This runs 41 times, so a chain of exactly 40 links still reaches its end; a 41st link ends the
  // loop with ELOOP.
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status {};
    if (lstat(current.c_str(), &status) != 0) {
      // A missing name ends the walk with the path as it stands, so a dangling link gives the name
      // it points at. Other failures, such as ENOTDIR when a regular file is used as a folder, are
      // returned.
      if (errno == ENOENT) return current;
      return std::unexpected(errno);
    }
    if (!S_ISLNK(status.st_mode)) return current;
    char text[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), text, sizeof text);
    if (length < 0) return std::unexpected(errno);
    // readlink neither adds a terminator nor reports truncation, so a text that fills the whole
    // buffer may have been cut off and is refused.
    if (static_cast<std::size_t>(length) == sizeof text) {
      return std::unexpected(ENAMETOOLONG);
    }
    const std::string_view link(text, static_cast<std::size_t>(length));
    const std::size_t slash = current.rfind('/');
    // Relative link text replaces what follows the last slash: "/s/relative" with text
    // "data/real.csv" becomes "/s/data/real.csv". A path without a slash is in the current folder,
    // so the text replaces it whole.
    if (link.starts_with('/') || slash == std::string::npos) {
      current = link;
    } else {
      current = current.substr(0, slash + 1) + std::string(link);
    }
  }
  return std::unexpected(ELOOP);
}

std::expected<OutputTarget, std::string> FindOutputTarget(
    const std::string& path) {
  // Descriptor names are decided by their text before any link is followed.
  if (const std::optional<int> descriptor = NamedDescriptor(path)) {
    return DescriptorTarget(*descriptor);
  }
  const auto followed = FollowLinks(path);
  if (!followed) return std::unexpected(Reason(followed.error()));
  OutputTarget target;
  target.path = *followed;
  struct stat status {};
  // stat follows any link left in the folders. ENOENT here, for example from a missing folder,
  // gives a file target with no replaced file.
  if (stat(target.path.c_str(), &status) != 0) {
    if (errno == ENOENT) return target;
    return std::unexpected(Reason(errno));
  }
  if (S_ISDIR(status.st_mode)) return std::unexpected(Reason(EISDIR));
  if (S_ISSOCK(status.st_mode)) return std::unexpected("it is a socket");
  if (S_ISBLK(status.st_mode)) return std::unexpected("it is a block device");
  if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
    target.kind = OutputTarget::Kind::kDevice;
    return target;
  }
  // AT_EACCESS checks with the effective user and groups, the ids under which the file will be
  // written.
  if (faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
    return std::unexpected(Reason(errno));
  }
  // Root passes faccessat whatever the mode; a file that grants no one
  // write is still refused, even the user's own, as a read-only file is.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return std::unexpected(Reason(EACCES));
  }
  // The 07777 mask keeps the set-id and sticky bits along with the permission bits.
  target.replaced =
      ReplacedFile{status.st_mode & 07777, status.st_uid, status.st_gid};
  return target;
}

}  // namespace quorvel::running
