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

std::string& CsvReader::NewField() {
  if (fieldCount_ == fields_.size()) fields_.emplace_back();
  std::string& field = fields_[fieldCount_++];
  field.clear();
  return field;
}

std::expected<bool, CsvError> CsvReader::Next() {
  fieldCount_ = 0;
  State state = State::kFieldStart;
  bool pendingCr = false;  // a CR whose meaning the next byte decides
  std::int64_t quoteLine = 0;
  std::string* field = nullptr;
  while (true) {
    if (position_ == end_) {
      auto filled = Fill();
      if (!filled) return std::unexpected(filled.error());
      if (!*filled) break;
    }
    if (!started_) {
      // The mark may arrive split over reads: wait for three bytes or the
      // end of the input.
      started_ = true;
      std::size_t have = end_ - position_;
      while (have < kByteOrderMark.size()) {
        const ssize_t count =
            source_.Read(buffer_.data() + end_, buffer_.size() - end_);
        if (count < 0) {
          return std::unexpected(
              CsvError{CsvError::Kind::kRead, static_cast<int>(-count), 0});
        }
        if (count == 0) {
          ended_ = true;
          break;
        }
        end_ += static_cast<std::size_t>(count);
        have = end_ - position_;
      }
      if (std::string_view(buffer_.data() + position_, have)
              .starts_with(kByteOrderMark)) {
        position_ += kByteOrderMark.size();
      }
      continue;
    }
    const char c = buffer_[position_];
    if (pendingCr) {
      pendingCr = false;
      if (c == '\n') {
        ++position_;
        ++line_;
        if (fieldCount_ == 0) {  // a blank line
          state = State::kFieldStart;
          continue;
        }
        return true;
      }
      // A CR alone is data.
      if (state == State::kFieldStart) {
        field = &NewField();
        if (fieldCount_ == 1) recordLine_ = line_;
        state = State::kUnquoted;
      }
      field->push_back('\r');
      continue;
    }
    switch (state) {
      case State::kFieldStart:
        if (c == '\n' && fieldCount_ == 0) {  // a blank line
          ++position_;
          ++line_;
          continue;
        }
        if (c == '\r' && fieldCount_ == 0) {
          ++position_;
          pendingCr = true;
          continue;
        }
        field = &NewField();
        if (fieldCount_ == 1) recordLine_ = line_;
        if (c == '"') {
          ++position_;
          quoteLine = line_;
          state = State::kQuoted;
        } else {
          state = State::kUnquoted;
        }
        continue;
      case State::kUnquoted: {
        // Take the run of ordinary bytes at once.
        const char* begin = buffer_.data() + position_;
        const char* stop = std::find_if(
            begin, static_cast<const char*>(buffer_.data() + end_),
            [](char b) { return b == ',' || b == '\n' || b == '\r'; });
        field->append(begin, stop);
        position_ += static_cast<std::size_t>(stop - begin);
        if (position_ == end_) continue;
        ++position_;
        if (*stop == ',') {
          state = State::kFieldStart;
        } else if (*stop == '\n') {
          ++line_;
          return true;
        } else {
          pendingCr = true;
        }
        continue;
      }
      case State::kQuoted: {
        const char* begin = buffer_.data() + position_;
        const char* stop =
            static_cast<const char*>(std::memchr(begin, '"', end_ - position_));
        if (stop == nullptr) stop = buffer_.data() + end_;
        field->append(begin, stop);
        line_ += std::count(begin, stop, '\n');
        position_ += static_cast<std::size_t>(stop - begin);
        if (position_ < end_) {
          ++position_;
          state = State::kQuoteInQuoted;
        }
        continue;
      }
      case State::kQuoteInQuoted:
        if (c == '"') {
          ++position_;
          field->push_back('"');
          state = State::kQuoted;
        } else {
          state = State::kUnquoted;
        }
        continue;
    }
  }
  // The end of the input.
  if (state == State::kQuoted) {
    return std::unexpected(
        CsvError{CsvError::Kind::kUnterminatedQuote, 0, quoteLine});
  }
  // A comma just before the end opens one last, empty field.
  if (state == State::kFieldStart && fieldCount_ > 0) NewField();
  return fieldCount_ > 0;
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
