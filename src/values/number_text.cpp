/*
 * Reads number text into floats and 32-bit integers under one strict plain decimal form. Each text
 * is checked by hand against that form, and only then given to std::from_chars, without a plus
 * sign, which it does not take. Short texts try the inline reader first. SplitDecimal cuts an
 * already checked text into parts for readers that work on exact values.
 */
#include "values/number_text.h"

#include <charconv>
#include <system_error>

namespace quorvel::values {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits at the start of `text`.
std::size_t DigitRun(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && IsDigit(text[count])) ++count;
  return count;
}

}  // namespace

bool IsPlainDecimal(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    text.remove_prefix(1);
  }
  // Digits on both sides of the point count, so '.5' and '5.' pass but '.' alone does not.
  std::size_t mantissaDigits = DigitRun(text);
  text.remove_prefix(mantissaDigits);
  if (!text.empty() && text[0] == '.') {
    text.remove_prefix(1);
    const std::size_t fraction = DigitRun(text);
    mantissaDigits += fraction;
    text.remove_prefix(fraction);
  }
  if (mantissaDigits == 0) return false;
  if (text.empty()) return true;
  // Anything after the mantissa but an exponent fails here, as in '12abc' or '1.2.3'.
  if (text[0] != 'e' && text[0] != 'E') return false;
  text.remove_prefix(1);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    text.remove_prefix(1);
  }
  const std::size_t exponentDigits = DigitRun(text);
  // The exponent needs a digit and must run to the end, so '1e' and '1e+' fail.
  return exponentDigits > 0 && exponentDigits == text.size();
}

namespace {

// std::from_chars takes no leading plus sign.
std::string_view WithoutPlus(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  return text;
}

}  // namespace

DecimalParts SplitDecimal(std::string_view text) {
  DecimalParts parts;
  // text[0] is read unchecked, since IsPlainDecimal never passes an empty text.
  if (text[0] == '+' || text[0] == '-') {
    parts.negative = text[0] == '-';
    text.remove_prefix(1);
  }
  bool afterPoint = false;
  std::size_t i = 0;
  // Leading zeros are kept: '00012.5' gives digits '000125' and a point shift of -1.
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
      continue;
    }
    parts.digits.push_back(text[i]);
    if (afterPoint) --parts.pointShift;
  }
  // exponent views the caller's text and lives no longer than it does.
  if (i < text.size()) parts.exponent = text.substr(i + 1);
  return parts;
}

std::expected<float, NumberError> ReadFloat(std::string_view text) {
  // A text the short reader declines falls through to the full reader, which rounds to the same
  // float.
  if (const std::optional<float> value = ReadShortDecimal(text)) {
    return *value;
  }
  if (!IsPlainDecimal(text)) {
    return std::unexpected("is not a plain decimal number");
  }
  // IsPlainDecimal allows a plus, so '+3400' reaches from_chars as '3400'.
  const std::string_view digits = WithoutPlus(text);
  float value = 0.0f;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Text like '1e39' passes the form but lies beyond the float range, and it gets a message of its
  // own.
  if (error == std::errc::result_out_of_range) {
    return std::unexpected("is outside the range of single precision");
  }
  if (error != std::errc{} || end != digits.data() + digits.size()) {
    return std::unexpected("is not a plain decimal number");
  }
  return value;
}

std::expected<std::int32_t, NumberError> ReadInteger(std::string_view text) {
  std::string_view magnitude = text;
  if (!magnitude.empty() && (magnitude[0] == '+' || magnitude[0] == '-')) {
    magnitude.remove_prefix(1);
  }
  // Only a sign and then digits pass: '', '-', '2.5', '2e0' and ' 5' all fail here.
  if (magnitude.empty() || DigitRun(magnitude) != magnitude.size()) {
    return std::unexpected("is not a whole number");
  }
  const std::string_view digits = WithoutPlus(text);
  std::int32_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // With the form checked, only overflow fails here, as in '2147483648' or '9999999999'.
  if (error != std::errc{}) {
    return std::unexpected("is outside the range of 32-bit integers");
  }
  return value;
}

}  // namespace quorvel::values
