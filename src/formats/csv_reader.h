// A streaming reader of RFC 4180 text: records of comma-separated fields,
// quoted fields holding commas, quotes ("") and line breaks, LF or CR LF
// line ends. Spreadsheets in much of Europe save CSV with semicolons
// between fields (the comma is their decimal mark): a file whose first line
// holds a semicolon and no comma is read as separated by semicolons. A UTF-8
// byte-order mark at the very start is skipped, and so are blank lines.
// Spreadsheets and people write ", " between fields: the spaces around a field
// are not part of it, and a quote after them still opens a quoted field (whose
// own spaces are kept). A record is held up to fixed limits, so memory stays
// bounded whatever the input.

#ifndef QUORVEL_FORMATS_CSV_READER_H_
#define QUORVEL_FORMATS_CSV_READER_H_

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/line_input.h"

namespace quorvel::formats {

struct CsvError {
  enum class Kind { kRead, kUnterminatedQuote, kOutOfMemory };
  Kind kind;
  int errorNumber = 0;  // kRead: the errno of the failed read
  // kUnterminatedQuote: the line of the quote; kOutOfMemory: the line being
  // read.
  std::int64_t line = 0;

  friend bool operator==(const CsvError&, const CsvError&) = default;
};

// The message of `error` in the input named `inputName` (a file's path, or
// "standard input"): the read's failure, the line of an unclosed quote, or
// the line whose record memory could not hold.
std::string DescribeCsvError(const std::string& inputName,
                             const CsvError& error);

// The most a record may hold: bytes in one field, bytes in the whole record
// (its fields' bytes and one for each field's separator), and fields. A
// vehicle row needs a few dozen bytes and at most ten fields; the limits
// leave room for long names and stop a runaway record before it fills
// memory.
inline constexpr std::size_t kMaxFieldBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxRecordBytes = std::size_t{2} << 20;
inline constexpr std::size_t kMaxRecordFields = 1024;

enum class RecordLimit { kFieldBytes, kRecordBytes, kFieldCount };

// Why the record starting on `line` is not read whole, for a rejected row's
// status: "line 7 holds a field of more than 1048576 bytes".
std::string DescribeRecordLimit(std::int64_t line, RecordLimit limit);

class CsvReader {
 public:
  explicit CsvReader(ByteSource& source) : source_(source) {}

  // Reads the next record. True with its fields in fields(); false at the
  // end of the input. Errors: a failed read; a quoted field still open at
  // the end of the input (naming the line where its quote opened); memory
  // that ran out while the record was held (the reader is then spent).
  // Spaces before and after a field are dropped, those inside quotes
  // kept. A quote inside an unquoted field, or text after a closing quote
  // and its spaces, is kept as part of the field. A record that passes a limit
  // ends at the field that passes it, cut to the limit, and the rest of the
  // record is read past without being held (passedLimit() says which).
  [[nodiscard]] std::expected<bool, CsvError> Next();

  // The fields of the record Next last returned; valid until the next call.
  std::span<const std::string> fields() const {
    return {fields_.data(), fieldCount_};
  }
  // What separates the fields: ';' when the first line that is not blank
  // holds a semicolon and no comma (as far as the reader's buffer of 64 KiB
  // holds it), else ','. Known once Next has been called.
  char separator() const { return separator_; }
  // The line (counted from 1) on which that record starts.
  std::int64_t recordLine() const { return recordLine_; }
  // The limit that record passed; empty when it was read whole.
  std::optional<RecordLimit> passedLimit() const { return passedLimit_; }

 private:
  enum class State {
    kFieldStart,
    kLeadingSpace,
    kUnquoted,
    kQuoted,
    kQuoteInQuoted,
    kAfterQuoted
  };
  // What taking bytes from the buffer found: more of the record to read, or
  // its end.
  enum class Step { kMore, kRecordEnd };

  // Refills the buffer; false at the end of the input.
  [[nodiscard]] std::expected<bool, CsvError> Fill();
  // Steps over a byte-order mark at the start of the input.
  [[nodiscard]] std::expected<void, CsvError> SkipByteOrderMark();
  // Reads on until the buffer holds `enough` of what it holds, the end of
  // the input or a full buffer.
  template <typename Enough>
  [[nodiscard]] std::expected<void, CsvError> ReadAhead(Enough enough);
  // Sets separator_ from the first line that is not blank.
  [[nodiscard]] std::expected<void, CsvError> DetectSeparator();
  // Takes the bytes at position_ as the state calls for; each returns
  // whether the record has ended.
  Step Take();
  Step TakeAfterCr(char c);
  Step TakeAtFieldStart(char c);
  void TakeLeadingSpace(char c);
  void OpenQuote();
  Step TakeUnquoted();
  void TakeQuoted();
  void TakeAfterQuoteInQuoted(char c);
  // At a record's start: when the buffer holds the whole line to its LF,
  // and the line is not blank and holds no quote, CR or space, takes its
  // fields at once, as Take would one byte after another, and returns
  // true; otherwise takes nothing and returns false. Nearly every line of
  // a vehicle file is such a line.
  bool TakePlainLine();
  // Drops the trailing spaces of the record's unquoted fields.
  void TrimRecord();
  // The record at the end of the input: true when it has a field.
  [[nodiscard]] std::expected<bool, CsvError> EndRecordAtEndOfInput();
  [[nodiscard]] std::expected<bool, CsvError> ReadRecord();
  // A new field, and `bytes` kept in the current one, within the limits.
  void StartField();
  void Keep(std::string_view bytes);

  ByteSource& source_;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool started_ = false;  // the byte-order mark has been looked for
  char separator_ = ',';
  bool ended_ = false;  // a read found the end of the input
  std::int64_t line_ = 1;
  std::int64_t recordLine_ = 0;
  std::vector<std::string> fields_;
  std::vector<bool> quoted_;  // by field: opened by a quote
  std::size_t fieldCount_ = 0;
  // The record being read.
  State state_ = State::kFieldStart;
  bool pendingCr_ = false;        // a CR whose meaning the next byte decides
  std::int64_t quoteLine_ = 0;    // where the open quote of kQuoted stands
  std::string* field_ = nullptr;  // the field being read
  std::size_t recordBytes_ = 0;   // as the limit counts them
  std::optional<RecordLimit> passedLimit_;  // when set, nothing more is kept
};

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_CSV_READER_H_
