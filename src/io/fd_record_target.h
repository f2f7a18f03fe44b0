// A RecordTarget that writes to a file descriptor.

#ifndef QUORVEL_IO_FD_RECORD_TARGET_H_
#define QUORVEL_IO_FD_RECORD_TARGET_H_

#include <string>
#include <string_view>

#include "io/io_error.h"
#include "io/record_format.h"

namespace quorvel {

class FdRecordTarget : public RecordTarget {
 public:
  // `unit` and `file` name the target in the error of a failed write.
  FdRecordTarget(int fd, int unit, std::string file)
      : fd_(fd), unit_(unit), file_(std::move(file)) {}

  // Writes every byte through WriteFully. Any failure (EBADF, EPIPE, ENOSPC,
  // EIO, ...) is error 38 on this target's unit.
  [[nodiscard]] IoStatus Write(std::string_view bytes) override;

 private:
  int fd_;
  int unit_;
  std::string file_;
};

// The console output unit: standard output, unit -1, "CONOUT$".
inline FdRecordTarget ConsoleOutputTarget() {
  return FdRecordTarget(1, kConsoleOutputUnit, kConsoleOutputFile);
}

}  // namespace quorvel

#endif  // QUORVEL_IO_FD_RECORD_TARGET_H_
