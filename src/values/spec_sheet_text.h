// A spec sheet's values as written (--width 1890mm, --curb-weight 1650kg,
// --gears 8): the lengths in inches or millimetres, the weights in pounds or
// kilograms, the gears a whole number. The rules that turn them into the
// model's inputs are model/spec_sheet.h's.

#ifndef QUORVEL_VALUES_SPEC_SHEET_TEXT_H_
#define QUORVEL_VALUES_SPEC_SHEET_TEXT_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace quorvel::values {

// `text`, a positive length in inches, or with its unit after the number
// ("74.4in", "1890 mm"), in inches as a double: the road tests' inches are
// computed with as written. Errors name `name` ("--width") and quote the
// text.
[[nodiscard]] std::expected<double, std::string> ReadInches(
    std::string_view text, std::string_view name);

// `text`, a weight of at least 0 in lb, or with its unit (lb, kg), in lb:
// converted exactly and rounded once, as the weight's value is. Errors name
// `name` and quote the text.
[[nodiscard]] std::expected<float, std::string> ReadPounds(
    std::string_view text, std::string_view name);

// `text`, a number of gears: a whole number from 1 to `most`.
[[nodiscard]] std::expected<std::int32_t, std::string> ReadGears(
    std::string_view text, std::string_view name, std::int32_t most);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_SPEC_SHEET_TEXT_H_
