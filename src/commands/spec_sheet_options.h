// A car's spec sheet's options (--width, --height, --curb-weight, --load,
// --gears, and a --gearbox that says its gears) turned into the vehicle's
// values by the rules batch's columns share (values/spec_sheet_values.h),
// named as options.

#ifndef QUORVEL_COMMANDS_SPEC_SHEET_OPTIONS_H_
#define QUORVEL_COMMANDS_SPEC_SHEET_OPTIONS_H_

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "model/command_line_parameters.h"

namespace quorvel::commands {

// `vehicle` with a car's spec sheet's values applied, `given` the vehicle
// options given, to which the parameters they set are added: the weight
// (curb weight and load), the frontal area (width and height), the drag
// coefficient by the height unless given, the available shifts (gears - 1,
// from --gears or `gearboxGears`). Errors: a value given both ways
// (--weight with --curb-weight, --frontal-area or grill, windshield and
// angle with --width or --height, --available-shifts with the gears), a
// --gears other than the gearbox's, --width without --height or the other
// way round, --load without --curb-weight, an unreadable value, or a
// result outside the vehicle option's accepted range.
[[nodiscard]] std::expected<VehicleInput, std::string> ApplySpecSheet(
    VehicleInput vehicle, const Arguments& arguments,
    std::optional<std::int32_t> gearboxGears, std::vector<ParameterId>& given);

// Whether the gears are given (--gears, or a --gearbox that says them)
// without --quarter-mile-shifts: the shifts are then counted.
bool GearsAskToCountShifts(const Arguments& arguments);

// The note that says where a computed frontal area (and drag coefficient)
// came from: "frontal area 24.046 sq ft = 0.84 x width x height" ...;
// empty without --width.
std::string SpecSheetNote(const Arguments& arguments,
                          const VehicleInput& vehicle);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_SPEC_SHEET_OPTIONS_H_
