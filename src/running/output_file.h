// Where batch, sweep and plot write: standard output, or what --output
// names (see output_target.h), opened before any work so that a target
// that cannot be written is refused first.
//
// A regular file appears only when complete: the result is written into an
// unnamed file in the target's folder (O_TMPFILE), which the kernel removes
// however the process ends, and is given a short temporary name and
// renamed over the target only once it is whole. The new file takes the
// old one's permission bits (and, for root, its owner and group); being a
// new file, it has a new inode, so hard links, ACLs and extended attributes
// of the old one do not follow. Where the file system refuses O_TMPFILE, a
// named temporary file beside the target is written instead, removed on a
// failure and on every catchable signal that ends the process.

#ifndef QUORVEL_RUNNING_OUTPUT_FILE_H_
#define QUORVEL_RUNNING_OUTPUT_FILE_H_

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "running/output_target.h"

namespace quorvel::running {

// A write failure, worded for the user: "cannot write 'out.csv': No space
// left on device".
using WriteError = std::string;

class Output {
 public:
  // Standard output when `path` is empty; otherwise what the path names,
  // opened (a device, a FIFO) or made ready (the unnamed file in the
  // target's folder). Errors: the refusals of FindOutputTarget, and a
  // failure to open or create. At most two outputs with a path exist at a
  // time (--output and --plot): the signal handlers know two files.
  [[nodiscard]] static std::expected<Output, WriteError> Open(
      const std::optional<std::string>& path);
  static Output StandardOutput();
  // Text kept in `sink`, which must outlive the output: what the server
  // sends back in place of a file. Its writes never fail; a commit does
  // nothing.
  static Output Memory(std::string& sink);
  // Text handed to `write` as it is written: what the server streams to a
  // client. A write fails with what `write` returns (the client gone, the
  // request over its time); a commit does nothing.
  using StreamWrite =
      std::function<std::expected<void, WriteError>(std::string_view)>;
  static Output Stream(StreamWrite write);

  Output(Output&& other) noexcept;
  Output& operator=(Output&&) = delete;
  // A file not committed is dropped; the target stays as it was.
  ~Output();

  // Writes every byte through WriteFully.
  [[nodiscard]] std::expected<void, WriteError> Write(std::string_view bytes);

  // Whether a write to standard output (this process's descriptor 1,
  // however named) has failed because the pipe's reader is gone (EPIPE):
  // the reader wants no more, which is no error to report.
  static bool StandardOutputReaderGone();

  // A file: flushes it to the disk, names it and renames it over the
  // target. A descriptor, device or FIFO: nothing more to do.
  [[nodiscard]] std::expected<void, WriteError> Commit();

 private:
  enum class Route {
    kDescriptor,  // standard output or a descriptor named by the path
    kDevice,      // a device or FIFO this output opened
    kUnnamed,     // an O_TMPFILE file, named when committed
    kNamed,       // a named temporary file (no O_TMPFILE)
    kMemory,      // appended to sink_
    kStream,      // handed to stream_
  };
  Output(Route route, int fd, std::string shownName)
      : route_(route), fd_(fd), shownName_(std::move(shownName)) {}
  [[nodiscard]] static std::expected<Output, WriteError> OpenFile(
      const OutputTarget& target, std::string shownName);
  WriteError Failure(int errorNumber) const;
  [[nodiscard]] std::expected<void, WriteError> CommitUnnamed();
  [[nodiscard]] std::expected<void, WriteError> CommitNamed();

  Route route_;
  int fd_;                       // -1 once closed
  std::string shownName_;        // as messages name it
  std::string targetPath_;       // kUnnamed, kNamed: the file replaced
  std::string folder_;           // kUnnamed, kNamed: the target's, "" for "."
  std::string temporaryPath_;    // kNamed: until renamed or removed
  int watch_ = -1;               // kNamed: its slot in temporary_watch.h
  std::string* sink_ = nullptr;  // kMemory
  StreamWrite stream_;           // kStream
};

}  // namespace quorvel::running

#endif  // QUORVEL_RUNNING_OUTPUT_FILE_H_
