/*
 * Turns an output statement into text records by walking its layout items in order: each field
 * takes the next value, formats it with a Format function and places the result at the current
 * column of a RecordBuilder, while RecordBreak hands off the finished record and starts a new one.
 * WriteStatement and WriteStatements send the records to a target and stop at the first failure
 * that QUORVEL_TRY passes up, and RenderStatements joins them into one string. A mismatch between
 * fields and values is checked only by assertions.
 */
#include "io/record_format.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "io/decimal_text.h"

namespace quorvel {
namespace {

std::string Asterisks(int width) { return std::string(width, '*'); }

std::string RightAligned(std::string text, int width) {
  // Too wide becomes asterisks, never truncation: "12345" in width 4 gives "****".
  if (static_cast<int>(text.size()) > width) return Asterisks(width);
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// The record being built: columns 1..length are `record`'s characters.
// Every item writes at or past the end of what is already there, so the
// record only ever grows at its end.
class RecordBuilder {
 public:
  // Only moves the column; the gap becomes spaces when a later Place writes, so trailing skips add
  // nothing.
  void Skip(int count) { column_ += count; }

  void Place(std::string_view text) {
    if (text.empty()) return;  // writes no column, so does not lengthen
    // column_ is never below record_.size(), so the gap is never negative: "AB" after Skip(3) has
    // column 5, and Place("X") gives "AB   X".
    record_.append(column_ - record_.size(), ' ');
    record_.append(text);
    column_ = record_.size();
  }

  // Ends the record with `lineEnd` and begins a new one.
  std::string Take(std::string_view lineEnd) {
    record_.append(lineEnd);
    std::string record = std::move(record_);
    // Clearing after the move gives the builder a known empty state for the next record.
    record_.clear();
    column_ = 0;
    return record;
  }

 private:
  std::string record_;
  std::size_t column_ = 0;  // 0-based: the next column written
};

template <typename T>
const T& NextValue(const std::vector<OutputValue>& values,
                   std::size_t& nextValue) {
  assert(nextValue < values.size() && "layout has more fields than values");
  // With assertions off, at() throws on a missing value and std::get throws on a wrong kind.
  const OutputValue& value = values.at(nextValue++);
  assert(std::holds_alternative<T>(value) && "value does not fit its field");
  return std::get<T>(value);
}

}  // namespace

std::string RoundedText(float value, int decimals) {
  std::string text;
  AppendRounded(text, value, decimals);
  return text;
}

std::string FormatReal(float value, int width, int decimals) {
  assert(width >= 0 && decimals >= 1);
  if (std::isnan(value)) return RightAligned(" NaN", width);
  if (std::isinf(value)) {
    return RightAligned(value > 0 ? " Infinity" : " -Infinity", width);
  }

  std::string text = RoundedText(value, decimals);
  // The 0 before the point only stands where a column is left for it.
  const std::size_t integerPart = text.front() == '-' ? 1 : 0;
  if (static_cast<int>(text.size()) > width &&
      text.compare(integerPart, 2, "0.") == 0) {
    text.erase(integerPart, 1);
  }
  return RightAligned(std::move(text), width);
}

std::string FormatInteger(std::int32_t value, int width) {
  assert(width >= 0);
  return RightAligned(ShortestText(value), width);
}

std::string FormatText(std::string_view text, int width) {
  assert(width >= 0);
  const auto columns = static_cast<std::size_t>(width);
  // Text longer than the field is cut to its first `width` bytes rather than shown as asterisks.
  if (text.size() >= columns) return std::string(text.substr(0, columns));
  return std::string(columns - text.size(), ' ') + std::string(text);
}

std::vector<std::string> FormatRecords(const Statement& statement,
                                       std::string_view lineEnd) {
  const OutputLayout& layout = statement.layout;
  const std::vector<OutputValue>& values = statement.values;
  std::vector<std::string> records;
  RecordBuilder record;
  std::size_t nextValue = 0;
  // Stays true unless a final NoLineEnd item clears it.
  bool ended = true;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const LayoutItem& item = layout[i];
    if (const auto* skip = std::get_if<SkipColumns>(&item)) {
      record.Skip(skip->count);
    } else if (const auto* literal = std::get_if<LiteralText>(&item)) {
      record.Place(literal->text);
    } else if (const auto* real = std::get_if<RealField>(&item)) {
      record.Place(FormatReal(NextValue<float>(values, nextValue), real->width,
                              real->decimals));
    } else if (const auto* integer = std::get_if<IntegerField>(&item)) {
      record.Place(FormatInteger(NextValue<std::int32_t>(values, nextValue),
                                 integer->width));
    } else if (const auto* field = std::get_if<TextField>(&item)) {
      record.Place(FormatText(NextValue<std::string_view>(values, nextValue),
                              field->width));
    } else if (std::holds_alternative<RecordBreak>(item)) {
      records.push_back(record.Take(lineEnd));
    } else {
      assert(std::holds_alternative<NoLineEnd>(item));
      assert(i + 1 == layout.size() && "NoLineEnd must be the last item");
      ended = false;
    }
  }
  assert(nextValue == values.size() && "layout has fewer fields than values");
  // The last record is always emitted, so a layout ending in RecordBreak yields one more record
  // holding only the line end.
  records.push_back(record.Take(ended ? lineEnd : std::string_view()));
  return records;
}

IoStatus WriteStatement(RecordTarget& target, const Statement& statement) {
  // Uses the default line end, CR LF.
  for (const std::string& record : FormatRecords(statement)) {
    QUORVEL_TRY(target.Write(record));
  }
  return {};
}

IoStatus WriteStatements(RecordTarget& target,
                         const std::vector<Statement>& statements) {
  for (const Statement& statement : statements) {
    QUORVEL_TRY(WriteStatement(target, statement));
  }
  return {};
}

std::string RenderStatements(const std::vector<Statement>& statements,
                             std::string_view lineEnd) {
  std::string text;
  for (const Statement& statement : statements) {
    // Each record carries the line end passed in here instead of the default.
    for (const std::string& record : FormatRecords(statement, lineEnd)) {
      text += record;
    }
  }
  return text;
}

}  // namespace quorvel
