// Test doubles for the console: input from a string, output records
// captured one write at a time, and an output that fails after a number of
// records.

#ifndef QUORVEL_IO_TESTING_CONSOLE_DOUBLES_H_
#define QUORVEL_IO_TESTING_CONSOLE_DOUBLES_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "io/io_error.h"
#include "io/line_input.h"
#include "io/record_format.h"

namespace quorvel::testing {

// Hands out `bytes` in chunks of at most `chunk` bytes, then end of input.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t chunk = 4096)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  ssize_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, chunk_, bytes_.size() - offset_});
    std::memcpy(buffer, bytes_.data() + offset_, n);
    offset_ += n;
    return static_cast<ssize_t>(n);
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t offset_ = 0;
};

// Keeps every write as one entry; fails every write after `limit` writes
// with error 38 on `error`'s unit and file.
class CapturingTarget : public RecordTarget {
 public:
  CapturingTarget() = default;
  CapturingTarget(std::size_t limit, IoError error)
      : limit_(limit), error_(std::move(error)) {}

  IoStatus Write(std::string_view bytes) override {
    if (writes.size() >= limit_) return error_;
    writes.emplace_back(bytes);
    return {};
  }

  std::string Text() const {
    std::string text;
    for (const std::string& write : writes) text += write;
    return text;
  }

  std::vector<std::string> writes;

 private:
  std::size_t limit_ = static_cast<std::size_t>(-1);
  IoError error_;
};

}  // namespace quorvel::testing

#endif  // QUORVEL_IO_TESTING_CONSOLE_DOUBLES_H_
