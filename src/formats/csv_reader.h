// A streaming reader of RFC 4180 text: records of comma-separated fields,
// quoted fields holding commas, quotes ("") and line breaks, LF or CR LF
// line ends. A UTF-8 byte-order mark at the very start is skipped, and so
// are blank lines. Memory stays that of the longest record.

#ifndef QUORVEL_FORMATS_CSV_READER_H_
#define QUORVEL_FORMATS_CSV_READER_H_

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "io/line_input.h"

namespace quorvel::formats {

struct CsvError {
  enum class Kind { kRead, kUnterminatedQuote };
  Kind kind;
  int errorNumber = 0;    // kRead: the errno of the failed read
  std::int64_t line = 0;  // kUnterminatedQuote: the line of the quote

  friend bool operator==(const CsvError&, const CsvError&) = default;
};

// The message of `error` in the input named `inputName` (a file's path, or
// "standard input"): the read's failure, or the line of an unclosed quote.
std::string DescribeCsvError(const std::string& inputName,
                             const CsvError& error);

class CsvReader {
 public:
  explicit CsvReader(ByteSource& source) : source_(source) {}

  // Reads the next record. True with its fields in fields(); false at the
  // end of the input. Errors: a failed read; a quoted field still open at
  // the end of the input (naming the line where its quote opened).
  // A quote inside an unquoted field, or text after a closing quote, is
  // kept as part of the field.
  std::expected<bool, CsvError> Next();

  // The fields of the record Next last returned; valid until the next call.
  std::span<const std::string> fields() const {
    return {fields_.data(), fieldCount_};
  }
  // The line (counted from 1) on which that record starts.
  std::int64_t recordLine() const { return recordLine_; }

 private:
  enum class State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };
  // What taking bytes from the buffer found: more of the record to read, or
  // its end.
  enum class Step { kMore, kRecordEnd };

  // Refills the buffer; false at the end of the input.
  std::expected<bool, CsvError> Fill();
  // Steps over a byte-order mark at the start of the input.
  std::expected<void, CsvError> SkipByteOrderMark();
  // Takes the bytes at position_ as the state calls for; each returns
  // whether the record has ended.
  Step Take();
  Step TakeAfterCr(char c);
  Step TakeAtFieldStart(char c);
  Step TakeUnquoted();
  void TakeQuoted();
  void TakeAfterQuoteInQuoted(char c);
  // The record at the end of the input: true when it has a field.
  std::expected<bool, CsvError> EndRecordAtEndOfInput();
  void StartField();

  ByteSource& source_;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool started_ = false;  // the byte-order mark has been looked for
  bool ended_ = false;    // a read found the end of the input
  std::int64_t line_ = 1;
  std::int64_t recordLine_ = 0;
  std::vector<std::string> fields_;
  std::size_t fieldCount_ = 0;
  // The record being read.
  State state_ = State::kFieldStart;
  bool pendingCr_ = false;        // a CR whose meaning the next byte decides
  std::int64_t quoteLine_ = 0;    // where the open quote of kQuoted stands
  std::string* field_ = nullptr;  // the field being read
};

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_CSV_READER_H_
