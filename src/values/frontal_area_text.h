// A frontal area given directly (--frontal-area, the column
// frontal_area_sqft) beside the grill, windshield and angle it replaces.

#ifndef QUORVEL_VALUES_FRONTAL_AREA_TEXT_H_
#define QUORVEL_VALUES_FRONTAL_AREA_TEXT_H_

#include <expected>
#include <span>
#include <string>

#include "model/command_line_parameters.h"

namespace quorvel::values {

// Empty when the options `given` do not hold --frontal-area together with
// any of grill, windshield and angle; otherwise the message naming both:
// "--frontal-area cannot be given with --grill-area: ...".
std::string FrontalAreaConflict(std::span<const ParameterId> given);

// A file's row: `vehicle` as read, `given` naming its non-empty cells. A
// frontal area given without grill, windshield and angle stands. Given with
// any of them, it must be the area they give as the program's own output
// writes it: bit for bit, or rounded to `decimals` decimals (the digits
// the figures are written with by default) in square feet or, as --units
// metric writes it, in square metres. The row's area is then
// computed from the three, as if it had not been given. Otherwise an error
// naming both columns.
[[nodiscard]] std::expected<VehicleInput, std::string> SettleFrontalArea(
    VehicleInput vehicle, std::span<const ParameterId> given, int decimals);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_FRONTAL_AREA_TEXT_H_
