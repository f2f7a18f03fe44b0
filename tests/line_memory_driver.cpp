// Reads standard input record by record through the 17-column field, as the
// parameter dialogue does, until the input ends, then reports what it saw
// and its peak memory:
//   bytes <bytes read from standard input>
//   records <count>
//   first <the first record's 17 columns>
//   maxrss_kib <peak resident set size in KiB>
// Exits 0 at end of input, 1 on any other read failure.

#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "io/io_error.h"
#include "io/line_input.h"

namespace {

// Counts the bytes that pass, to show the whole input was read.
class CountingSource : public quorvel::ByteSource {
 public:
  explicit CountingSource(quorvel::ByteSource& source) : source_(source) {}
  ssize_t Read(char* buffer, std::size_t size) override {
    const ssize_t count = source_.Read(buffer, size);
    if (count > 0) total_ += count;
    return count;
  }
  long long total() const { return total_; }

 private:
  quorvel::ByteSource& source_;
  long long total_ = 0;
};

}  // namespace

int main() {
  quorvel::FdByteSource standardInput(0);
  CountingSource counted(standardInput);
  quorvel::LineReader reader(counted);
  quorvel::TextVariable text;
  std::string first;
  long records = 0;
  quorvel::IoStatus status;
  while ((status = reader.ReadLineField(text, 17)).has_value()) {
    if (records == 0) first.assign(text.data(), 17);
    ++records;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("bytes %lld\nrecords %ld\nfirst %s\nmaxrss_kib %ld\n",
              counted.total(), records, first.c_str(), usage.ru_maxrss);
  return status.error().number == quorvel::kErrorEndOfFile ? 0 : 1;
}
