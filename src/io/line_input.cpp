// Console records read through the reader's fixed buffer.
//
// A record may be of any length, yet only the characters that land in the
// text variable are kept: the rest of the line streams through the 4096-byte
// buffer and is dropped, so a line of a gigabyte costs no more memory than an
// empty one. The reader allocates nothing, which is why it never raises
// error 22 (input record too long): that error is for a record buffer that
// cannot grow, and this one never has to.

#include "io/line_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/fd_write.h"

namespace quorvel {
namespace {

constexpr char kBlank = ' ';
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
// Ctrl-Z typed alone on a line ends the console input.
constexpr char kEndOfInputMark = 26;

// Lays the characters of one record, as they arrive piece by piece, into a
// text variable through a field of a given width.
class FieldStore {
 public:
  FieldStore(std::span<char> text, std::size_t width)
      : text_(text),
        width_(width),
        hidden_(width > text.size() ? width - text.size() : 0) {
    // The field's padding and the blanks after a narrow field.
    std::fill(text.begin(), text.end(), kBlank);
  }

  // Appends the next `size` bytes of the record. Of the field's columns only
  // [hidden_, width_) are visible in the text: a field wider than the text
  // shows its last columns.
  void Append(const char* bytes, std::size_t size) {
    if (length_ == 0 && size > 0) first_ = bytes[0];
    const std::size_t from = std::max(length_, hidden_);
    const std::size_t to = std::min(length_ + size, width_);
    if (from < to) {
      std::copy(bytes + (from - length_), bytes + (to - length_),
                text_.begin() + static_cast<std::ptrdiff_t>(from - hidden_));
    }
    length_ += size;
  }

  bool empty() const { return length_ == 0; }
  bool IsEndOfInputMark() const {
    return length_ == 1 && first_ == kEndOfInputMark;
  }

 private:
  std::span<char> text_;
  std::size_t width_;
  std::size_t hidden_;      // leading field columns that the text cannot hold
  std::size_t length_ = 0;  // record bytes appended so far
  char first_ = 0;          // the record's first byte
};

}  // namespace

ssize_t FdByteSource::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = read(fd_, buffer, size);
    if (count >= 0) return count;
    if (errno == EINTR) continue;
    // A non-blocking standard input with nothing typed yet is waited for.
    if ((errno == EAGAIN || errno == EWOULDBLOCK) &&
        WaitUntilReady(fd_, POLLIN)) {
      continue;
    }
    return -errno;
  }
}

IoStatus LineReader::ReadLineField(std::span<char> text, int width) {
  FieldStore field(text, width > 0 ? static_cast<std::size_t>(width) : 0);
  // A CR that ended the previous fill of the buffer: it is data unless the
  // next fill begins with the LF that ends the record.
  bool heldCarriageReturn = false;
  for (;;) {
    if (begin_ == end_) {
      const ssize_t count = source_.Read(buffer_.data(), buffer_.size());
      if (count == 0 || count == -EPIPE) {
        if (heldCarriageReturn) field.Append(&kCarriageReturn, 1);
        if (field.empty()) return Failure(ConsoleInputError(kErrorEndOfFile));
        break;  // the last record, which no LF ends
      }
      if (count < 0) return Failure(ConsoleInputError(kErrorDuringRead));
      begin_ = 0;
      end_ = static_cast<std::size_t>(count);
    }
    const char* const start = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    const char* const lineFeed =
        static_cast<const char*>(std::memchr(start, kLineFeed, available));
    std::size_t size = lineFeed != nullptr
                           ? static_cast<std::size_t>(lineFeed - start)
                           : available;
    if (heldCarriageReturn && (lineFeed == nullptr || size > 0)) {
      field.Append(&kCarriageReturn, 1);
    }
    // A CR at the end of this piece is dropped before an LF, held otherwise.
    heldCarriageReturn = size > 0 && start[size - 1] == kCarriageReturn;
    if (heldCarriageReturn) --size;
    field.Append(start, size);
    if (lineFeed != nullptr) {
      begin_ = static_cast<std::size_t>(lineFeed - buffer_.data()) + 1;
      break;
    }
    begin_ = end_;
  }
  if (field.IsEndOfInputMark())
    return Failure(ConsoleInputError(kErrorEndOfFile));
  return {};
}

bool TextEquals(std::string_view a, std::string_view b) {
  const std::string_view shorter = a.size() <= b.size() ? a : b;
  const std::string_view longer = a.size() <= b.size() ? b : a;
  return longer.substr(0, shorter.size()) == shorter &&
         longer.find_first_not_of(kBlank, shorter.size()) ==
             std::string_view::npos;
}

}  // namespace quorvel
