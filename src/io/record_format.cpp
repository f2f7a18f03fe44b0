#include "io/record_format.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel {
namespace {

// A non-negative decimal integer, least significant digit first.
using DecimalDigits = std::vector<std::uint8_t>;

void MultiplyBy(DecimalDigits& digits, int factor) {
  int carry = 0;
  for (std::uint8_t& digit : digits) {
    const int product = digit * factor + carry;
    digit = static_cast<std::uint8_t>(product % 10);
    carry = product / 10;
  }
  for (; carry > 0; carry /= 10) {
    digits.push_back(static_cast<std::uint8_t>(carry % 10));
  }
}

void AddOne(DecimalDigits& digits) {
  for (std::uint8_t& digit : digits) {
    if (digit < 9) {
      ++digit;
      return;
    }
    digit = 0;
  }
  digits.push_back(1);
}

// round(|value| * 10^decimals) with ties to even, for a finite `value`.
// Works on the exact binary value with integer arithmetic only, so the
// result depends neither on the floating-point rounding mode nor on the
// locale, and no digit is rounded twice.
DecimalDigits ScaledAndRounded(float value, int decimals) {
  // |value| = mantissa * 2^exponent, mantissa a 24-bit integer.
  int exponent = 0;
  const float fraction = std::frexp(std::fabs(value), &exponent);
  auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  exponent -= 24;
  while (mantissa != 0 && mantissa % 2 == 0 && exponent < 0) {
    mantissa /= 2;
    ++exponent;
  }

  DecimalDigits digits;
  for (; mantissa > 0; mantissa /= 10) {
    digits.push_back(static_cast<std::uint8_t>(mantissa % 10));
  }
  // With a negative exponent, mantissa * 2^exponent is
  // mantissa * 5^-exponent / 10^-exponent: the digits of the product with
  // -exponent of them after the point.
  const int factor = exponent < 0 ? 5 : 2;
  for (int i = 0; i < std::abs(exponent); ++i) MultiplyBy(digits, factor);
  const int fractionDigits = exponent < 0 ? -exponent : 0;

  if (fractionDigits <= decimals) {
    digits.insert(digits.begin(), decimals - fractionDigits, 0);
    return digits;
  }
  // Drop the excess fraction digits, rounding on what they held.
  const auto dropped = static_cast<std::size_t>(fractionDigits - decimals);
  const int firstDropped = dropped <= digits.size() ? digits[dropped - 1] : 0;
  bool restNonzero = false;
  for (std::size_t i = 0; i + 1 < dropped && i < digits.size(); ++i) {
    restNonzero = restNonzero || digits[i] != 0;
  }
  DecimalDigits kept;
  if (dropped < digits.size()) {
    kept.assign(digits.begin() + static_cast<std::ptrdiff_t>(dropped),
                digits.end());
  }
  const bool keptOdd = !kept.empty() && kept.front() % 2 == 1;
  if (firstDropped > 5 || (firstDropped == 5 && (restNonzero || keptOdd))) {
    AddOne(kept);
  }
  return kept;
}

std::string Asterisks(int width) { return std::string(width, '*'); }

std::string RightAligned(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) return Asterisks(width);
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// The record being built: columns 1..length are `record`'s characters.
// Every item writes at or past the end of what is already there, so the
// record only ever grows at its end.
class RecordBuilder {
 public:
  void Skip(int count) { column_ += count; }

  void Place(std::string_view text) {
    if (text.empty()) return;  // writes no column, so does not lengthen
    record_.append(column_ - record_.size(), ' ');
    record_.append(text);
    column_ = record_.size();
  }

  // Ends the record with `lineEnd` and begins a new one.
  std::string Take(std::string_view lineEnd) {
    record_.append(lineEnd);
    std::string record = std::move(record_);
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
  const OutputValue& value = values.at(nextValue++);
  assert(std::holds_alternative<T>(value) && "value does not fit its field");
  return std::get<T>(value);
}

}  // namespace

std::string FormatReal(float value, int width, int decimals) {
  assert(width >= 0 && decimals >= 0);
  if (std::isnan(value)) return RightAligned(" NaN", width);
  if (std::isinf(value)) {
    return RightAligned(value > 0 ? " Infinity" : " -Infinity", width);
  }

  const DecimalDigits scaled = ScaledAndRounded(value, decimals);
  bool zero = true;
  for (std::uint8_t digit : scaled) zero = zero && digit == 0;

  std::string text;
  if (std::signbit(value) && !zero) text += '-';
  const auto fractionDigits = static_cast<std::size_t>(decimals);
  bool integerPartZero = true;
  for (std::size_t i = scaled.size(); i > fractionDigits; --i) {
    integerPartZero = integerPartZero && scaled[i - 1] == 0;
    if (!integerPartZero) text += static_cast<char>('0' + scaled[i - 1]);
  }
  // The 0 before the point only stands where a column is left for it.
  const int lengthWithoutZero = static_cast<int>(text.size()) + 1 + decimals;
  if (lengthWithoutZero > width) return Asterisks(width);
  if (integerPartZero && lengthWithoutZero < width) text += '0';
  text += '.';
  for (std::size_t i = fractionDigits; i > 0; --i) {
    text +=
        static_cast<char>('0' + (i - 1 < scaled.size() ? scaled[i - 1] : 0));
  }
  return RightAligned(std::move(text), width);
}

std::string FormatInteger(std::int32_t value, int width) {
  assert(width >= 0);
  return RightAligned(std::to_string(value), width);
}

std::string FormatText(std::string_view text, int width) {
  assert(width >= 0);
  const auto columns = static_cast<std::size_t>(width);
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
  records.push_back(record.Take(ended ? lineEnd : std::string_view()));
  return records;
}

IoStatus WriteStatement(RecordTarget& target, const Statement& statement) {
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
    for (const std::string& record : FormatRecords(statement, lineEnd)) {
      text += record;
    }
  }
  return text;
}

}  // namespace quorvel
