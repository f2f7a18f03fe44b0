/*
 * Reads delimited records from source_ through a fixed buffer, one record per Next call. The first
 * call skips a leading mark and picks ';' as separator when the first non-blank line has a
 * semicolon and no comma. Each record then goes either through TakePlainLine, which splits a whole
 * simple line at once, or through Take, a byte-level state machine that handles quotes, CR and
 * spaces and refills the buffer between steps. Fields and their quoted flags are reused across
 * records. A record passing a size limit is still read to its end, but only the first limit hit is
 * noted in passedLimit_ and later bytes are dropped.
 */
#include "formats/csv_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace quorvel::formats {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// After a record larger than this, its fields' memory is given back rather
// than kept for the next record.
constexpr std::size_t kLargestKeptRecord = std::size_t{64} << 10;

}  // namespace

std::expected<bool, CsvError> CsvReader::Fill() {
  // A terminal would wait for a second end of input.
  if (ended_) return false;
  // A negative count carries the error number, negated, that DescribeCsvError later passes to
  // strerror.
  const ssize_t count = source_.Read(buffer_.data(), buffer_.size());
  if (count < 0) {
    return std::unexpected(
        CsvError{CsvError::Kind::kRead, static_cast<int>(-count), 0});
  }
  position_ = 0;
  end_ = static_cast<std::size_t>(count);
  ended_ = count == 0;
  return !ended_;
}

template <typename Enough>
std::expected<void, CsvError> CsvReader::ReadAhead(Enough enough) {
  // Reads only into the room after end_ and stops when the buffer is full, so `enough` may never
  // hold; callers then decide on what is held.
  while (
      !enough(std::string_view(buffer_.data() + position_, end_ - position_)) &&
      !ended_ && end_ < buffer_.size()) {
    const ssize_t count =
        source_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (count < 0) {
      return std::unexpected(
          CsvError{CsvError::Kind::kRead, static_cast<int>(-count), 0});
    }
    ended_ = count == 0;
    end_ += static_cast<std::size_t>(count);
  }
  return {};
}

std::expected<void, CsvError> CsvReader::SkipByteOrderMark() {
  started_ = true;
  // The mark may arrive split over reads: wait for three bytes or the end
  // of the input.
  auto read = ReadAhead([](std::string_view held) {
    return held.size() >= kByteOrderMark.size();
  });
  if (!read) return read;
  if (std::string_view(buffer_.data() + position_, end_ - position_)
          .starts_with(kByteOrderMark)) {
    position_ += kByteOrderMark.size();
  }
  return {};
}

std::expected<void, CsvError> CsvReader::DetectSeparator() {
  // The first line that is not blank, and its end.
  const auto firstLine = [](std::string_view held) {
    const std::size_t start = held.find_first_not_of("\r\n");
    if (start == std::string_view::npos) return std::string_view();
    // With no '\n' after start, find gives npos and substr clamps, so the line runs to the end of
    // what is held.
    return held.substr(start, held.find('\n', start) - start);
  };
  auto read = ReadAhead([&firstLine](std::string_view held) {
    const std::string_view line = firstLine(held);
    // The line counts as whole only when something, its '\n', follows it in the buffer; a line may
    // still end in '\r'.
    return !line.empty() &&
           line.data() + line.size() < held.data() + held.size();
  });
  if (!read) return read;
  const std::string_view line =
      firstLine(std::string_view(buffer_.data() + position_, end_ - position_));
  // "a;b,c" keeps the current separator; only "a;b" or "a;b\r" switches it.
  if (line.find(';') != std::string_view::npos &&
      line.find(',') == std::string_view::npos) {
    separator_ = ';';
  }
  return {};
}

void CsvReader::StartField() {
  if (passedLimit_) return;
  // Once a limit is passed, no more fields start and Keep drops bytes, so field_ is not touched
  // again in this record.
  if (fieldCount_ == kMaxRecordFields) {
    passedLimit_ = RecordLimit::kFieldCount;
    return;
  }
  if (recordBytes_ == kMaxRecordBytes) {
    passedLimit_ = RecordLimit::kRecordBytes;
    return;
  }
  // This byte makes the record limit cover field counts too: kMaxRecordBytes one-byte fields would
  // fill it.
  ++recordBytes_;  // the field's separator
  // fields_ and quoted_ grow together and only as far as the widest record so far; shorter records
  // reuse the first fieldCount_ entries.
  if (fieldCount_ == fields_.size()) fields_.emplace_back();
  if (fieldCount_ == quoted_.size()) quoted_.push_back(false);
  quoted_[fieldCount_] = false;
  field_ = &fields_[fieldCount_++];
  field_->clear();
  if (fieldCount_ == 1) recordLine_ = line_;
}

void CsvReader::Keep(std::string_view bytes) {
  if (passedLimit_) return;
  const std::size_t fieldRoom = kMaxFieldBytes - field_->size();
  const std::size_t recordRoom = kMaxRecordBytes - recordBytes_;
  const std::size_t room = std::min(fieldRoom, recordRoom);
  if (bytes.size() > room) {
    // The limit recorded is whichever runs out first: with 2 bytes of field room, 100 of record
    // room and 5 bytes to keep, 2 are kept and kFieldBytes is noted.
    passedLimit_ = fieldRoom <= recordRoom ? RecordLimit::kFieldBytes
                                           : RecordLimit::kRecordBytes;
    bytes = bytes.substr(0, room);
  }
  field_->append(bytes);
  recordBytes_ += bytes.size();
}

CsvReader::Step CsvReader::Take() {
  const char c = buffer_[position_];
  if (pendingCr_) return TakeAfterCr(c);
  switch (state_) {
    case State::kFieldStart:
      return TakeAtFieldStart(c);
    case State::kLeadingSpace:
      TakeLeadingSpace(c);
      return Step::kMore;
    case State::kUnquoted:
      return TakeUnquoted();
    case State::kQuoted:
      TakeQuoted();
      return Step::kMore;
    case State::kQuoteInQuoted:
      TakeAfterQuoteInQuoted(c);
      return Step::kMore;
    case State::kAfterQuoted:
      // Spaces after a closing quote are dropped; any other byte is left unread for TakeUnquoted,
      // which ends the field at a separator or line end and otherwise appends the byte after the
      // quoted text.
      if (c == ' ') {
        ++position_;
      } else {
        state_ = State::kUnquoted;
      }
      return Step::kMore;
  }
  return Step::kMore;
}

CsvReader::Step CsvReader::TakeAfterCr(char c) {
  pendingCr_ = false;
  // CR LF ends a record, or is skipped as a blank line when no field has started.
  if (c == '\n') {
    ++position_;
    ++line_;
    if (fieldCount_ == 0) {  // a blank line
      state_ = State::kFieldStart;
      return Step::kMore;
    }
    return Step::kRecordEnd;
  }
  // A CR alone is data.
  if (state_ == State::kFieldStart) {
    StartField();
    state_ = State::kUnquoted;
  }
  Keep("\r");
  return Step::kMore;
}

CsvReader::Step CsvReader::TakeAtFieldStart(char c) {
  // Line breaks before any field are blank lines and never form empty records; after a separator
  // they fall through and start an empty last field.
  if (fieldCount_ == 0 && c == '\n') {  // a blank line
    ++position_;
    ++line_;
    return Step::kMore;
  }
  if (fieldCount_ == 0 && c == '\r') {
    ++position_;
    pendingCr_ = true;
    return Step::kMore;
  }
  StartField();
  state_ = State::kLeadingSpace;
  TakeLeadingSpace(c);
  return Step::kMore;
}

void CsvReader::TakeLeadingSpace(char c) {
  if (c == ' ') {
    ++position_;
  } else if (c == '"') {
    OpenQuote();
  } else {
    state_ = State::kUnquoted;
  }
}

void CsvReader::OpenQuote() {
  ++position_;
  quoteLine_ = line_;
  // Past a limit no field was started, so fieldCount_ - 1 would name a field that is not this one.
  if (!passedLimit_) quoted_[fieldCount_ - 1] = true;
  state_ = State::kQuoted;
}

CsvReader::Step CsvReader::TakeUnquoted() {
  // Take the run of ordinary bytes at once.
  const char* begin = buffer_.data() + position_;
  const char* stop =
      std::find_if(begin, static_cast<const char*>(buffer_.data() + end_),
                   [separator = separator_](char b) {
                     return b == separator || b == '\n' || b == '\r';
                   });
  Keep({begin, stop});
  position_ += static_cast<std::size_t>(stop - begin);
  // The buffer ran out mid-field: the caller refills and the field continues in kUnquoted.
  if (position_ == end_) return Step::kMore;
  ++position_;
  if (*stop == separator_) {
    state_ = State::kFieldStart;
  } else if (*stop == '\n') {
    ++line_;
    return Step::kRecordEnd;
  } else {
    pendingCr_ = true;
  }
  return Step::kMore;
}

void CsvReader::TakeQuoted() {
  const char* begin = buffer_.data() + position_;
  const char* stop =
      static_cast<const char*>(std::memchr(begin, '"', end_ - position_));
  if (stop == nullptr) stop = buffer_.data() + end_;
  Keep({begin, stop});
  // Newlines inside quotes are kept as data but still counted, so later line numbers stay right.
  line_ += std::count(begin, stop, '\n');
  position_ += static_cast<std::size_t>(stop - begin);
  // With no quote in the buffer, the state stays kQuoted and the next fill continues the field.
  if (position_ < end_) {
    ++position_;
    state_ = State::kQuoteInQuoted;
  }
}

void CsvReader::TakeAfterQuoteInQuoted(char c) {
  // The second quote of a pair is consumed here; any other byte after a quote closes the field and
  // is read again in kAfterQuoted.
  if (c == '"') {  // a doubled quote stands for one
    ++position_;
    Keep("\"");
    state_ = State::kQuoted;
  } else {
    state_ = State::kAfterQuoted;
  }
}

bool CsvReader::TakePlainLine() {
  const char* const begin = buffer_.data() + position_;
  const auto* const end =
      static_cast<const char*>(std::memchr(begin, '\n', end_ - position_));
  // The whole line, '\n' included, must be in the buffer; an empty line is left to Take as a blank
  // line.
  if (end == nullptr || end == begin) return false;
  // Quotes, CRs and spaces need the state machine; a line without them is split directly, so
  // "a,b\n" becomes fields "a" and "b".
  if (std::any_of(begin, end,
                  [](char c) { return c == '"' || c == '\r' || c == ' '; })) {
    return false;
  }
  for (const char* field = begin;;) {
    const char* stop = std::find(field, end, separator_);
    StartField();
    Keep({field, stop});
    if (stop == end) break;
    field = stop + 1;
  }
  position_ += static_cast<std::size_t>(end - begin) + 1;
  ++line_;
  return true;
}

void CsvReader::TrimRecord() {
  for (std::size_t i = 0; i < fieldCount_; ++i) {
    if (quoted_[i]) continue;
    std::string& field = fields_[i];
    // An all-space field is emptied: find_last_not_of gives npos, and npos + 1 wraps to 0.
    field.erase(field.find_last_not_of(' ') + 1);
  }
}

std::expected<bool, CsvError> CsvReader::EndRecordAtEndOfInput() {
  // The error gives quoteLine_, the line the open quote was on, not the last line read.
  if (state_ == State::kQuoted) {
    return std::unexpected(
        CsvError{CsvError::Kind::kUnterminatedQuote, 0, quoteLine_});
  }
  // A comma just before the end opens one last, empty field.
  if (state_ == State::kFieldStart && fieldCount_ > 0) StartField();
  TrimRecord();
  // False means the input ended with no record left to return.
  return fieldCount_ > 0;
}

std::expected<bool, CsvError> CsvReader::Next() {
  try {
    return ReadRecord();
  } catch (const std::bad_alloc&) {
    // Within the limits a record still needs its bytes: when memory cannot
    // hold them, the input asked for more than the machine gives.
    return std::unexpected(CsvError{CsvError::Kind::kOutOfMemory, 0, line_});
  }
}

std::expected<bool, CsvError> CsvReader::ReadRecord() {
  // Checked before recordBytes_ is reset below: only after a record over 65536 bytes are the
  // fields' strings freed.
  if (recordBytes_ > kLargestKeptRecord) fields_.clear();
  fieldCount_ = 0;
  state_ = State::kFieldStart;
  pendingCr_ = false;
  recordBytes_ = 0;
  passedLimit_.reset();
  // started_ is set by SkipByteOrderMark, so both steps run once and in this order, the separator
  // being detected after any mark.
  if (!started_) {
    if (auto skipped = SkipByteOrderMark(); !skipped) {
      return std::unexpected(skipped.error());
    }
    if (auto detected = DetectSeparator(); !detected) {
      return std::unexpected(detected.error());
    }
  }
  while (true) {
    if (position_ == end_) {
      auto filled = Fill();
      if (!filled) return std::unexpected(filled.error());
      if (!*filled) return EndRecordAtEndOfInput();
    }
    // The fast path is tried only at the start of a record with no CR pending; when it declines,
    // nothing has been consumed.
    if (fieldCount_ == 0 && state_ == State::kFieldStart && !pendingCr_ &&
        TakePlainLine()) {
      return true;
    }
    if (Take() == Step::kRecordEnd) {
      TrimRecord();
      return true;
    }
  }
}

std::string DescribeRecordLimit(std::int64_t line, RecordLimit limit) {
  // The record limits say "starts" because the record may run over several lines; a field's size
  // is tied to the line given.
  const std::string where = "line " + std::to_string(line);
  switch (limit) {
    case RecordLimit::kFieldBytes:
      return where + " holds a field of more than " +
             std::to_string(kMaxFieldBytes) + " bytes";
    case RecordLimit::kRecordBytes:
      return where + " starts a record of more than " +
             std::to_string(kMaxRecordBytes) + " bytes";
    case RecordLimit::kFieldCount:
      return where + " starts a record of more than " +
             std::to_string(kMaxRecordFields) + " fields";
  }
  return where;
}

std::string DescribeCsvError(const std::string& inputName,
                             const CsvError& error) {
  switch (error.kind) {
    case CsvError::Kind::kRead:
      // Only kRead uses errorNumber; the other kinds report error.line.
      return "cannot read " + inputName + ": " +
             std::strerror(error.errorNumber);
    case CsvError::Kind::kUnterminatedQuote:
      return inputName + " line " + std::to_string(error.line) +
             ": a quoted field is not closed";
    case CsvError::Kind::kOutOfMemory:
      return inputName + " line " + std::to_string(error.line) +
             ": out of memory reading the record";
  }
  return inputName;
}

}  // namespace quorvel::formats
