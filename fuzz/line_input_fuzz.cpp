// Feeds arbitrary bytes through the line reader and the value parser, as the
// dialogue does, and checks that every outcome is one the program can meet:
// a value, no value, end of input on the console, or error 24, 59 or 64 on
// the internal read unit.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "io/io_error.h"
#include "io/line_input.h"
#include "io/list_parser.h"

namespace {

// Hands out the input in chunks of varying size, as a pipe would.
class ChunkedSource : public quorvel::ByteSource {
 public:
  ChunkedSource(const char* data, std::size_t size, std::size_t chunk)
      : data_(data), size_(size), chunk_(chunk) {}
  ssize_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, size_ - offset_, chunk_});
    std::memcpy(buffer, data_ + offset_, n);
    offset_ += n;
    return static_cast<ssize_t>(n);
  }

 private:
  const char* data_;
  std::size_t size_;
  std::size_t chunk_;
  std::size_t offset_ = 0;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckParseOutcome(const quorvel::IoStatus& status) {
  if (status.ok()) return;
  const quorvel::IoError& error = status.error();
  Check(error.unit == quorvel::kInternalReadUnit);
  Check(error.file == quorvel::kInternalReadFile);
  Check(error.number == quorvel::kErrorEndOfFile ||
        error.number == quorvel::kErrorSyntax ||
        error.number == quorvel::kErrorInputConversion);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2) return 0;
  const int width = 1 + data[0] % 24;  // both narrower and wider than L
  const std::size_t chunk = 1 + data[1] % 64;
  ChunkedSource source(reinterpret_cast<const char*>(data) + 2, size - 2,
                       chunk);
  quorvel::LineReader reader(source);
  quorvel::TextVariable text;
  for (int record = 0;; ++record) {
    const quorvel::IoStatus read = reader.ReadLineField(text, width);
    if (!read.ok()) {
      Check(read.error().number == quorvel::kErrorEndOfFile);
      Check(read.error().unit == quorvel::kConsoleInputUnit);
      break;
    }
    const std::string_view line(text.data(), text.size());
    // A record never holds the LF that ended it.
    Check(line.find('\n') == std::string_view::npos);
    if (quorvel::TextEquals(line, "")) continue;
    // Alternate the targets so both parse paths see every shape of input.
    if (record % 2 == 0) {
      float value = 1.5f;
      CheckParseOutcome(quorvel::ParseListValue(line, value));
      // Overflow is an error, so a stored float is always finite.
      Check(std::isfinite(value));
    } else {
      std::int32_t value = 7;
      CheckParseOutcome(quorvel::ParseListValue(line, value));
    }
  }
  return 0;
}
