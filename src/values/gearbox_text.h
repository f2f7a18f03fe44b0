// The gearbox a car is given by (--gearbox, the column gearbox) and the
// quarter-mile shifts counted from it ("auto"): what they set of the
// vehicle, and the messages when they do not fit the values given beside
// them.

#ifndef QUORVEL_VALUES_GEARBOX_TEXT_H_
#define QUORVEL_VALUES_GEARBOX_TEXT_H_

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/command_line_parameters.h"
#include "model/gearbox.h"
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

// The same for a kind already read; `name` is how messages name it.
[[nodiscard]] std::expected<VehicleInput, std::string> ApplyGearbox(
    VehicleInput vehicle, const GearboxKind& kind, std::string_view name,
    std::span<const ParameterId> given, Naming naming);

// A gearbox as a spec sheet writes it: its kind and, when the text says
// it, its number of gears.
struct GearboxReading {
  const GearboxKind* kind = nullptr;  // never null in a reading
  std::optional<std::int32_t> gears;
};

// Reads a kind by its name ("automatic"), or gears and kind: the count and
// the kind's code ("8AT", "6MT", "7DCT", the code in any case), spelled out
// ("8-speed automatic", "6-speed manual", "7-speed dual-clutch"), or "1",
// one gear: single-speed. A count is 1 to one more than the most available
// shifts (MostGears). Errors: anything else, named with the accepted forms
// and a near kind.
[[nodiscard]] std::expected<GearboxReading, std::string> ReadGearbox(
    std::string_view text, Naming naming);

// The most gears a count may say: one more than the most available shifts
// the command line accepts.
std::int32_t MostGears();

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_GEARBOX_TEXT_H_
