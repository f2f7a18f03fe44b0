// Values written in a unit other than the program's: the exact conversion
// between a decimal text in kilograms (or kW, m², ...) and the float of
// pounds (or hp, sq ft, ...) the model computes with, both ways.
//
// The units are defined by exact decimals, so a value written in one is an
// exact ratio of integers in the program's unit; it is rounded once, to the
// nearest float, as a value typed in the program's unit is. Going through a
// double instead would round twice and, for about one text in a billion,
// land on the neighbouring float: "1542.2140580" kg and "3400" lb must be
// the same weight.

#ifndef QUORVEL_VALUES_UNIT_VALUE_H_
#define QUORVEL_VALUES_UNIT_VALUE_H_

#include <expected>
#include <string>
#include <string_view>

#include "model/units.h"
#include "values/number_text.h"

namespace quorvel::values {

// `text`, a plain decimal number of `unit` (the forms ReadFloat accepts),
// as the float of the program's unit of the quantity nearest to its exact
// value, ties to even; subnormal results rounded as a float's are. In the
// program's unit it is ReadFloat itself. Errors: the text is no plain
// decimal number, or its value in the program's unit lies beyond the
// largest float (or beyond the doubles as written).
[[nodiscard]] std::expected<float, NumberError> ReadFloatIn(
    std::string_view text, const Unit& unit);

// The shortest decimal text of `unit` that ReadFloatIn reads back as
// `value`, the nearest to its exact value among texts that short; written
// as ShortestText writes numbers ("1542.214", "1e-07"). In the program's
// unit it is ShortestText itself. Precondition: `value` is finite.
[[nodiscard]] std::string ShortestTextIn(float value, const Unit& unit);
// The same, appended to `out`.
void AppendShortestTextIn(std::string& out, float value, const Unit& unit);

// Internal: the exact paths alone, which the functions above take when
// double cannot decide; exposed so that tests can compare the two.
namespace unit_value_internal {
[[nodiscard]] std::expected<float, NumberError> ExactReadFloatIn(
    std::string_view text, const Unit& unit);
[[nodiscard]] std::string ExactShortestTextIn(float value, const Unit& unit);
}  // namespace unit_value_internal

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_UNIT_VALUE_H_
