// Feeds arbitrary bytes, in pieces of a size the first byte picks, through
// the CSV reader of vehicle files, and checks what batch relies on: every
// record has a field, records start on rising lines, an error is a failed
// read never seen here or an unclosed quote on a line that exists, and the
// records written back with every field quoted, between the separator the
// reader found, read back the same whenever that text is read with the
// same separator (a quoted comma in a file of semicolons makes its first
// line one of commas).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "formats/csv_reader.h"
#include "io/testing/console_doubles.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The records of `text`, or empty after an unclosed quote; `separator`:
// the one the reader found.
std::optional<Records> ReadAll(const std::string& text, std::size_t chunk,
                               char& separator) {
  quorvel::testing::StringSource source(text, chunk);
  quorvel::formats::CsvReader reader(source);
  Records records;
  std::int64_t previousLine = 0;
  const std::int64_t lastLine =
      1 + static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n'));
  while (true) {
    const auto next = reader.Next();
    if (!next) {
      Check(next.error().kind ==
            quorvel::formats::CsvError::Kind::kUnterminatedQuote);
      Check(next.error().line >= previousLine && next.error().line <= lastLine);
      return std::nullopt;
    }
    separator = reader.separator();
    Check(separator == ',' || separator == ';');
    if (!*next) return records;
    Check(!reader.fields().empty());
    Check(reader.recordLine() > previousLine &&
          reader.recordLine() <= lastLine);
    previousLine = reader.recordLine();
    records.emplace_back(reader.fields().begin(), reader.fields().end());
  }
}

// RFC 4180 with every field quoted, CR LF line ends.
std::string Quoted(const Records& records, char separator) {
  std::string text;
  for (const auto& record : records) {
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0) text.push_back(separator);
      text.push_back('"');
      for (char c : record[i]) {
        if (c == '"') text.push_back('"');
        text.push_back(c);
      }
      text.push_back('"');
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::size_t chunk = 1 + data[0] % 64;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  char separator = ',';
  const std::optional<Records> records = ReadAll(text, chunk, separator);
  // The piece size never changes the outcome.
  char wholeSeparator = ',';
  Check(ReadAll(text, 1 << 16, wholeSeparator) == records);
  Check(wholeSeparator == separator);
  if (records) {
    char backSeparator = ',';
    const auto back =
        ReadAll(Quoted(*records, separator), chunk, backSeparator);
    if (backSeparator == separator) Check(back == records);
  }
  return 0;
}
