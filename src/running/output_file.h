// Where batch and sweep write: standard output, or a file that appears only
// when complete. A file is written as a temporary file beside its target
// and renamed over it at the end; on a failure, or on SIGINT, SIGTERM or
// SIGHUP, the temporary file is removed, so no partial file is left.

#ifndef QUORVEL_RUNNING_OUTPUT_FILE_H_
#define QUORVEL_RUNNING_OUTPUT_FILE_H_

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::running {

// A write failure, worded for the user: "cannot write 'out.csv': No space
// left on device".
using WriteError = std::string;

class Output {
 public:
  // Standard output when `path` is empty; otherwise a new temporary file in
  // the target's folder (error when it cannot be created). At most one
  // Output with a path exists at a time (the signal handlers know one file).
  static std::expected<Output, WriteError> Open(
      const std::optional<std::string>& path);
  static Output StandardOutput();

  Output(Output&& other) noexcept;
  Output& operator=(Output&&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~Output();

  // Writes every byte through WriteFully.
  std::expected<void, WriteError> Write(std::string_view bytes);

  // Standard output: nothing to do. A file: flushes it to the disk, closes
  // it and renames it over the target, keeping the process's file mode.
  std::expected<void, WriteError> Commit();

 private:
  Output(int fd, std::string shownName, std::string temporaryPath,
         std::string targetPath)
      : fd_(fd),
        shownName_(std::move(shownName)),
        temporaryPath_(std::move(temporaryPath)),
        targetPath_(std::move(targetPath)) {}
  WriteError Failure(int errorNumber) const;

  int fd_;
  std::string shownName_;      // as messages name it
  std::string temporaryPath_;  // empty for standard output or once done
  std::string targetPath_;
};

}  // namespace quorvel::running

#endif  // QUORVEL_RUNNING_OUTPUT_FILE_H_
