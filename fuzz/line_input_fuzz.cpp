// Feeds arbitrary bytes through the line reader and the value parser, as the
// dialogue does, and checks that every outcome is one the program can meet:
// a value, no value, end of input on the console, or error 24, 59 or 64 on
// the internal read unit.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "io/io_error.h"
#include "io/line_input.h"
#include "io/list_parser.h"
#include "io/testing/console_doubles.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

template <typename Value>
void CheckParseOutcome(const quorvel::IoResult<std::optional<Value>>& parsed) {
  if (parsed.has_value()) return;
  const quorvel::IoError& error = parsed.error();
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
  quorvel::testing::StringSource source(
      std::string(reinterpret_cast<const char*>(data) + 2, size - 2), chunk);
  quorvel::LineReader reader(source);
  quorvel::TextVariable text;
  for (int record = 0;; ++record) {
    const quorvel::IoStatus read = reader.ReadLineField(text, width);
    if (!read.has_value()) {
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
      const auto parsed = quorvel::ParseListValue<float>(line);
      CheckParseOutcome(parsed);
      // Overflow is an error, so a stored float is always finite.
      if (parsed && *parsed) Check(std::isfinite(**parsed));
    } else {
      CheckParseOutcome(quorvel::ParseListValue<std::int32_t>(line));
    }
  }
  return 0;
}
