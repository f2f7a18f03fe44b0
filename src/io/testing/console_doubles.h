// Test doubles for the console: input from a string, and output records
// captured one write at a time.

#ifndef QUORVEL_IO_TESTING_CONSOLE_DOUBLES_H_
#define QUORVEL_IO_TESTING_CONSOLE_DOUBLES_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "io/io_error.h"
#include "io/line_input.h"
#include "io/record_format.h"

namespace quorvel::testing {

// Hands out `bytes` in pieces of at most `chunk` bytes, as a pipe would;
// then returns `endResult` for every read: 0 (end of input) or -errno.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t chunk = 4096,
                        ssize_t endResult = 0)
      : bytes_(std::move(bytes)), chunk_(chunk), endResult_(endResult) {}

  ssize_t Read(char* buffer, std::size_t size) override {
    ++reads_;
    if (offset_ == bytes_.size()) return endResult_;
    const std::size_t count = std::min({size, chunk_, bytes_.size() - offset_});
    std::memcpy(buffer, bytes_.data() + offset_, count);
    offset_ += count;
    return static_cast<ssize_t>(count);
  }

  // How many reads were made.
  int reads() const { return reads_; }

 private:
  std::string bytes_;
  std::size_t chunk_;
  ssize_t endResult_;
  std::size_t offset_ = 0;
  int reads_ = 0;
};

// Keeps every write as one entry, so one entry is one handed-over record.
// From the write numbered `failingWrite` (counted from 0) on, every write
// fails with `error` and is not kept.
class CapturingTarget : public RecordTarget {
 public:
  CapturingTarget() = default;
  CapturingTarget(std::size_t failingWrite, IoError error)
      : failingWrite_(failingWrite), error_(std::move(error)) {}

  [[nodiscard]] IoStatus Write(std::string_view bytes) override {
    if (writes.size() >= failingWrite_) return Failure(error_);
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
  std::size_t failingWrite_ = std::numeric_limits<std::size_t>::max();
  IoError error_;
};

}  // namespace quorvel::testing

#endif  // QUORVEL_IO_TESTING_CONSOLE_DOUBLES_H_
