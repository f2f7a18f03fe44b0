// The one reader of numbers on the command line and in vehicle files: plain
// decimal text in, the nearest single (or 32-bit integer) out. The text
// they are written as comes from io/decimal_text.h.

#ifndef QUORVEL_VALUES_NUMBER_TEXT_H_
#define QUORVEL_VALUES_NUMBER_TEXT_H_

#include <cstdint>
#include <expected>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::values {

// Why a text is not a number of the kind asked for, as a phrase that
// follows the text in a message ("'12abc' is not a plain decimal number").
using NumberError = std::string;

// True when `text` is [sign] digits [. digits] [(e|E) [sign] digits], with
// at least one digit in the mantissa: the numbers ReadFloat reads.
// std::from_chars alone would also take "inf", "nan" and hexadecimal forms.
bool IsPlainDecimal(std::string_view text);

// A plain decimal text in parts, for the readers that work on its exact
// value: "-12.5e3" is negative, digits "125", point shift -1, exponent
// "3". Its value is digits * 10^(pointShift + exponent).
struct DecimalParts {
  bool negative = false;
  std::string digits;         // the mantissa's digits, without the point
  long pointShift = 0;        // minus the digits after the point
  std::string_view exponent;  // after e or E, sign included; empty for none
};
// Precondition: IsPlainDecimal(text).
DecimalParts SplitDecimal(std::string_view text);

// `text` as the float nearest to its exact decimal value (rounded once).
// Accepted: an optional sign, digits with at most one decimal point and at
// least one digit, then optionally `e` or `E`, an optional sign and digits.
// Everything else is an error: blanks, commas, hexadecimal, nan, inf, an
// empty text, and a magnitude that std::from_chars finds outside the float
// range. A short text (ReadShortDecimal) is read without std::from_chars,
// to the same float.
[[nodiscard]] std::expected<float, NumberError> ReadFloat(
    std::string_view text);

namespace number_text_internal {

// The most digits of a text ReadShortDecimal reads: an integer below 2^24,
// which a float holds exactly.
inline constexpr int kShortDecimalDigits = 7;

// The powers of ten a float holds exactly: 5^10 fits its 24 bits, 5^11 not.
inline constexpr float kExactPowersOfTen[] = {
    1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
static_assert(kShortDecimalDigits < std::size(kExactPowersOfTen));

}  // namespace number_text_internal

// ReadFloat's value of a text of an optional minus, then at most seven
// digits with at most one decimal point among or around them, as nearly
// every cell of a vehicle file is; empty for any other text. Its digits as
// an integer and the power of ten it is divided by are both exact in a
// float, so the quotient's one rounding gives the nearest float at once.
// Inline: an optional returned from a call is stored in two parts and
// loaded as one, which stalls the load, and batch reads every cell here.
[[nodiscard]] inline std::optional<float> ReadShortDecimal(
    std::string_view text) {
  using namespace number_text_internal;
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  std::uint32_t digits = 0;
  int count = 0;
  int decimals = 0;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9' || ++count > kShortDecimalDigits) {
      return std::nullopt;
    }
    digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
    if (point) ++decimals;
  }
  if (count == 0) return std::nullopt;
  const float value = static_cast<float>(digits) / kExactPowersOfTen[decimals];
  return negative ? -value : value;
}

// `text` as a 32-bit integer: an optional sign and digits only. A fraction,
// an exponent or a value outside the int32_t range is an error.
[[nodiscard]] std::expected<std::int32_t, NumberError> ReadInteger(
    std::string_view text);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_NUMBER_TEXT_H_
