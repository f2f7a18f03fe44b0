// The one reader of numbers on the command line and in vehicle files: plain
// decimal text in, the nearest single (or 32-bit integer) out. The text
// they are written as comes from io/decimal_text.h.

#ifndef QUORVEL_VALUES_NUMBER_TEXT_H_
#define QUORVEL_VALUES_NUMBER_TEXT_H_

#include <cstdint>
#include <expected>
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

// ReadFloat's value of a text of an optional minus, then at most seven
// digits with at most one decimal point among or around them, as nearly
// every cell of a vehicle file is; empty for any other text. Its digits as
// an integer and the power of ten it is divided by are both exact in a
// float, so the quotient's one rounding gives the nearest float at once.
[[nodiscard]] std::optional<float> ReadShortDecimal(std::string_view text);

// `text` as a 32-bit integer: an optional sign and digits only. A fraction,
// an exponent or a value outside the int32_t range is an error.
[[nodiscard]] std::expected<std::int32_t, NumberError> ReadInteger(
    std::string_view text);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_NUMBER_TEXT_H_
