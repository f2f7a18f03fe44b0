#include "formats/csv_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace quorvel::formats {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::expected<bool, CsvError> CsvReader::Fill() {
  // A terminal would wait for a second end of input.
  if (ended_) return false;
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

std::expected<void, CsvError> CsvReader::SkipByteOrderMark() {
  started_ = true;
  // The mark may arrive split over reads: wait for three bytes or the end
  // of the input.
  while (end_ - position_ < kByteOrderMark.size() && !ended_) {
    const ssize_t count =
        source_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (count < 0) {
      return std::unexpected(
          CsvError{CsvError::Kind::kRead, static_cast<int>(-count), 0});
    }
    ended_ = count == 0;
    end_ += static_cast<std::size_t>(count);
  }
  if (std::string_view(buffer_.data() + position_, end_ - position_)
          .starts_with(kByteOrderMark)) {
    position_ += kByteOrderMark.size();
  }
  return {};
}

void CsvReader::StartField() {
  if (fieldCount_ == fields_.size()) fields_.emplace_back();
  field_ = &fields_[fieldCount_++];
  field_->clear();
  if (fieldCount_ == 1) recordLine_ = line_;
}

CsvReader::Step CsvReader::Take() {
  const char c = buffer_[position_];
  if (pendingCr_) return TakeAfterCr(c);
  switch (state_) {
    case State::kFieldStart:
      return TakeAtFieldStart(c);
    case State::kUnquoted:
      return TakeUnquoted();
    case State::kQuoted:
      TakeQuoted();
      return Step::kMore;
    case State::kQuoteInQuoted:
      TakeAfterQuoteInQuoted(c);
      return Step::kMore;
  }
  return Step::kMore;
}

CsvReader::Step CsvReader::TakeAfterCr(char c) {
  pendingCr_ = false;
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
  field_->push_back('\r');
  return Step::kMore;
}

CsvReader::Step CsvReader::TakeAtFieldStart(char c) {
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
  if (c == '"') {
    ++position_;
    quoteLine_ = line_;
    state_ = State::kQuoted;
  } else {
    state_ = State::kUnquoted;
  }
  return Step::kMore;
}

CsvReader::Step CsvReader::TakeUnquoted() {
  // Take the run of ordinary bytes at once.
  const char* begin = buffer_.data() + position_;
  const char* stop =
      std::find_if(begin, static_cast<const char*>(buffer_.data() + end_),
                   [](char b) { return b == ',' || b == '\n' || b == '\r'; });
  field_->append(begin, stop);
  position_ += static_cast<std::size_t>(stop - begin);
  if (position_ == end_) return Step::kMore;
  ++position_;
  if (*stop == ',') {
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
  field_->append(begin, stop);
  line_ += std::count(begin, stop, '\n');
  position_ += static_cast<std::size_t>(stop - begin);
  if (position_ < end_) {
    ++position_;
    state_ = State::kQuoteInQuoted;
  }
}

void CsvReader::TakeAfterQuoteInQuoted(char c) {
  if (c == '"') {  // a doubled quote stands for one
    ++position_;
    field_->push_back('"');
    state_ = State::kQuoted;
  } else {
    state_ = State::kUnquoted;
  }
}

std::expected<bool, CsvError> CsvReader::EndRecordAtEndOfInput() {
  if (state_ == State::kQuoted) {
    return std::unexpected(
        CsvError{CsvError::Kind::kUnterminatedQuote, 0, quoteLine_});
  }
  // A comma just before the end opens one last, empty field.
  if (state_ == State::kFieldStart && fieldCount_ > 0) StartField();
  return fieldCount_ > 0;
}

std::expected<bool, CsvError> CsvReader::Next() {
  fieldCount_ = 0;
  state_ = State::kFieldStart;
  pendingCr_ = false;
  if (!started_) {
    if (auto skipped = SkipByteOrderMark(); !skipped) {
      return std::unexpected(skipped.error());
    }
  }
  while (true) {
    if (position_ == end_) {
      auto filled = Fill();
      if (!filled) return std::unexpected(filled.error());
      if (!*filled) return EndRecordAtEndOfInput();
    }
    if (Take() == Step::kRecordEnd) return true;
  }
}

std::string DescribeCsvError(const std::string& inputName,
                             const CsvError& error) {
  if (error.kind == CsvError::Kind::kRead) {
    return "cannot read " + inputName + ": " + std::strerror(error.errorNumber);
  }
  return inputName + " line " + std::to_string(error.line) +
         ": a quoted field is not closed";
}

}  // namespace quorvel::formats
