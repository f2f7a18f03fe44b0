// Console line input.
//
// The console input unit is the process's standard input, read a record
// (line) at a time. A record ends at LF; a CR directly before the LF is not
// part of it; bytes after the last LF form one last record. Only the
// characters a field keeps are stored, so memory does not grow with the
// length of a line.

#ifndef QUORVEL_IO_LINE_INPUT_H_
#define QUORVEL_IO_LINE_INPUT_H_

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "io/io_error.h"

namespace quorvel {

// The program's text variables (entryLine, answerLine) hold 20 characters.
inline constexpr std::size_t kTextLength = 20;
using TextVariable = std::array<char, kTextLength>;

// A stream of bytes, such as a file descriptor.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer`. Returns the count read, 0 at end
  // of input, or -errno on failure (never -EINTR: interrupted reads retry).
  virtual ssize_t Read(char* buffer, std::size_t size) = 0;
};

// Reads a file descriptor with read(2).
class FdByteSource : public ByteSource {
 public:
  explicit FdByteSource(int fd) : fd_(fd) {}
  ssize_t Read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

// Reads console records from a ByteSource through a fixed buffer.
class LineReader {
 public:
  explicit LineReader(ByteSource& source) : source_(source) {}

  // Consumes the next record and stores its field of `width` (>= 1) columns
  // in `text` (length L): the record's first `width` characters, padded with
  // blanks to `width`; then, when width <= L, L - width blanks after them,
  // otherwise only the field's last L characters.
  // Errors (unit -4, "CONIN$"): 24 at end of input (no bytes left, EOF or
  // EPIPE from the read, or a record of the single byte 26); 39 for any
  // other failed read.
  [[nodiscard]] IoStatus ReadLineField(std::span<char> text, int width);

 private:
  ByteSource& source_;
  std::array<char, 4096> buffer_{};
  std::size_t begin_ = 0;  // next unread byte in buffer_
  std::size_t end_ = 0;    // one past the last byte read into buffer_
};

// True when the first min(|a|, |b|) bytes are equal and the rest of the
// longer text is blanks (code 32) only.
bool TextEquals(std::string_view a, std::string_view b);

}  // namespace quorvel

#endif  // QUORVEL_IO_LINE_INPUT_H_
