// Numbers as decimal text: the one place the program turns a number into
// its digits, for the report's fields, rows in CSV and JSON, the trace,
// the charts and every message that quotes a value.
//
// Two forms: the shortest text that reads back as the same value, and the
// exact binary value rounded to a fixed number of decimals. Both round the
// exact value once, ties to even, so that the text depends neither on the
// floating-point rounding mode nor on the locale.

#ifndef QUORVEL_IO_DECIMAL_TEXT_H_
#define QUORVEL_IO_DECIMAL_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// Appends the shortest decimal text that reads back as `value` exactly:
// "0.29", "3400", "4.8320003", "1e-07", "-0". Precondition: `value` is
// finite.
void AppendShortest(std::string& out, float value);
// Appends `value` in decimal: "-12".
void AppendShortest(std::string& out, std::int32_t value);

[[nodiscard]] std::string ShortestText(float value);

// True when `text` is surely what AppendShortest writes for the float it
// reads as, so that a writer may copy it as typed ("0.29", "3400", "-1.5"),
// where it would form the same text again from the float: an optional
// minus, no leading zero but the one before a point, a fraction that ends
// in no zero, at most six significant digits (any two such numbers are
// different floats, so none shorter reads back as the same one), at most
// seven before the point (below 2^24, where the float of a whole number is
// that number) and no longer than the exponent form ("1e-05" is shorter than
// "0.00001"). False for every other text, some of which are shortest too.
[[nodiscard]] bool IsShortestFloatText(std::string_view text);
[[nodiscard]] std::string ShortestText(std::int32_t value);

// `value` rounded to `decimals` (>= 0) decimals: "13.210", "0.062" for
// 0.0625 at three. A negative value keeps its minus even when it rounds to
// zero ("-0.000", also for -0.0); callers that print no sign on a zero
// drop it themselves. The infinities and NaN are "inf", "-inf", "nan" and
// "-nan".
[[nodiscard]] std::string FixedText(double value, int decimals);

// Appends the exact single value `value` rounded to `decimals` (>= 1)
// decimals, ties to even, with no sign on a value that rounds to zero
// ("0.000" for -0.0001): FixedText's digits otherwise. Every figure of
// every row goes through here, so a value below 2^34 at up to 9 decimals
// is rounded in 64-bit integers, in place; others take FixedText.
// Precondition: `value` is finite.
void AppendRounded(std::string& out, float value, int decimals);
// The same for a double: a value below 2^40 at `decimals` is rounded in
// double when no half lies within the product's rounding, in any rounding
// mode; a value whose digits fit 64 bits otherwise in 128-bit integers;
// others take FixedText.
void AppendRounded(std::string& out, double value, int decimals);

// The exact value `scaled` / 10^`decimals` (`decimals` >= 1) with all
// `decimals` decimals: ScaledText(13210, 3) is "13.210", ScaledText(-5, 3)
// is "-0.005". For values counted in whole thousandths, which a double
// would not hold exactly beyond 2^53.
[[nodiscard]] std::string ScaledText(std::int64_t scaled, int decimals);

// Pieces for writers of other decimal forms (a value in another unit).
// The number of decimal digits of `value` (1 for 0).
[[nodiscard]] int DecimalDigitCount(std::uint64_t value);
// Writes `digits` / 10^`decimals` (`decimals` >= 0) in decimal, right to
// left, ending just before `end`: all `decimals` decimals after a point
// (no point for none), and before it the whole part, at least one digit.
// Returns where the text starts: max(1, DecimalDigitCount(digits) -
// decimals) characters before the point and `decimals` + 1 from it.
char* WriteDecimalBackwards(char* end, std::uint64_t digits, int decimals);

}  // namespace quorvel

#endif  // QUORVEL_IO_DECIMAL_TEXT_H_
