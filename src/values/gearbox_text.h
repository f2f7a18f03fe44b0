// The gearbox a car is given by (--gearbox, the column gearbox) and the
// quarter-mile shifts counted from it ("auto"): what they set of the
// vehicle, and the messages when they do not fit the values given beside
// them.

#ifndef QUORVEL_VALUES_GEARBOX_TEXT_H_
#define QUORVEL_VALUES_GEARBOX_TEXT_H_

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "model/command_line_parameters.h"
#include "values/parameter_text.h"

namespace quorvel::values {

// The quarter-mile shifts' value that asks for them to be counted.
inline constexpr std::string_view kAutoShifts = "auto";

// True when `text`, given for parameter `id`, asks for the quarter-mile
// shifts to be counted (WithShiftsCounted) rather than read.
inline bool AsksToCountShifts(ParameterId id, std::string_view text) {
  return id == ParameterId::kQuarterMileShifts && text == kAutoShifts;
}

// `vehicle` as read from the other values, `given` naming those the user
// gave, with the gearbox `name` applied: its kind's shift time unless the
// shift time is given; for single-speed, no shifts: available and
// quarter-mile shifts 0 unless given, and an error naming them when given
// other than 0 (a count to be counted is given as 0). Errors: an unknown
// name (with the accepted ones and a near one).
[[nodiscard]] std::expected<VehicleInput, std::string> ApplyGearbox(
    VehicleInput vehicle, std::string_view name,
    std::span<const ParameterId> given, Naming naming);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_GEARBOX_TEXT_H_
