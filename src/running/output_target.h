// What `--output FILE` names, found before any work is done, so that a
// target that cannot be written is refused before the first row is
// computed. A shell redirect is the model: /dev/stdout, /dev/stderr and
// /dev/fd/N are that descriptor of this process, a character device or a
// FIFO is opened and written, and a regular file is replaced whole. A
// symbolic link is followed to the file it names, so that the file is
// replaced and the link stays.

#ifndef QUORVEL_RUNNING_OUTPUT_TARGET_H_
#define QUORVEL_RUNNING_OUTPUT_TARGET_H_

#include <sys/types.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::running {

// The file an output replaces: what the new file takes over from it.
struct ReplacedFile {
  mode_t mode = 0;  // permission bits, set-id and sticky bits included
  uid_t owner = 0;
  gid_t group = 0;
};

struct OutputTarget {
  enum class Kind {
    kDescriptor,  // an open descriptor of this process, written as it is
    kDevice,      // a character device or a FIFO, opened and written
    kFile,        // a regular file, existing or not, replaced whole
  };
  Kind kind = Kind::kFile;
  int descriptor = -1;  // kDescriptor
  std::string path;     // kDevice and kFile: with symbolic links followed
  std::optional<ReplacedFile> replaced;  // kFile: the file there, if any
};

// The descriptor that `path` names: 1 for /dev/stdout, 2 for /dev/stderr,
// N for /dev/fd/N (decimal digits only); empty for any other path. The
// path is compared as written, after collapsing "//", "/./" and "x/..".
[[nodiscard]] std::optional<int> NamedDescriptor(std::string_view path);

// `path` with the symbolic links of its last component followed, relative
// link texts taken from the link's folder. A path whose last component is
// missing comes back as it is (a dangling link gives the file it names,
// which is then created). Errors are errno values: ELOOP after 40 links, or
// what lstat(2) and readlink(2) report.
[[nodiscard]] std::expected<std::string, int> FollowLinks(
    const std::string& path);

// What --output `path` writes to. Errors are the reason of "cannot write
// 'FILE': REASON": an unusable descriptor (closed, or open for reading
// only), a folder, a socket, a block device, an existing regular file that
// this process may not write (checked with its effective user and groups)
// or that grants no one write (read-only: refused to root too), or what
// lstat(2), readlink(2) and stat(2) report. A missing file, or one
// in a missing folder, is no error here: creating it tells.
[[nodiscard]] std::expected<OutputTarget, std::string> FindOutputTarget(
    const std::string& path);

}  // namespace quorvel::running

#endif  // QUORVEL_RUNNING_OUTPUT_TARGET_H_
