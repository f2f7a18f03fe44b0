// A car's spec sheet's values (width, height, curb weight, load, gears, and a
// gearbox that says its gears) applied to a vehicle by the README's "Your
// car" rules (model/spec_sheet.h), and refused beside the vehicle values
// they stand for: one set of rules for the command line's options and for a
// vehicle file's columns, which differ only in how messages name them.

#ifndef QUORVEL_VALUES_SPEC_SHEET_VALUES_H_
#define QUORVEL_VALUES_SPEC_SHEET_VALUES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/command_line_parameters.h"
#include "values/parameter_text.h"

namespace quorvel::values {

// A car's spec sheet's values, in the order of SpecSheet::values.
enum class SpecSheetValue : std::uint8_t {
  kWidth,
  kHeight,
  kCurbWeight,
  kLoad,
  kGears,
};
inline constexpr std::size_t kSpecSheetValueCount = 5;

// One spec-sheet value: its text, when given (a length or weight with its
// unit, or in inches or lb; a whole number of gears), and its name as
// messages give it ("--width", "width_in").
struct SpecSheetEntry {
  std::optional<std::string> text;
  std::string name;
};

// A car's spec sheet as given.
struct SpecSheet {
  std::array<SpecSheetEntry, kSpecSheetValueCount> values;
  // The gears the gearbox says ("8AT"), when it says them, and the
  // gearbox's name and text as messages give them ("--gearbox", "8AT").
  std::optional<std::int32_t> gearboxGears;
  std::string gearboxName;
  std::string gearboxText;

  SpecSheetEntry& operator[](SpecSheetValue value) {
    return values[static_cast<std::size_t>(value)];
  }
  const SpecSheetEntry& operator[](SpecSheetValue value) const {
    return values[static_cast<std::size_t>(value)];
  }
};

// Empty when the values `sheet` gives (only whether each is given counts)
// may stand beside the vehicle values `given`, named by `naming`;
// otherwise the first refusal: a width without a height or the other way
// round, a width and height with a frontal area or grill, windshield or
// angle, a load without a curb weight, a curb weight with a weight, the
// gears with the available shifts. A file's header is checked by it as a
// whole, each of its columns counting as given.
std::string SpecSheetConflict(const SpecSheet& sheet,
                              std::span<const ParameterId> given,
                              Naming naming);

// `vehicle` with `sheet` applied, `given` the vehicle values given, to
// which the parameters set are added: the weight (curb weight and load, the
// load kDriverLoad unless given), the frontal area (width and height), the
// drag coefficient by the height unless given, the available shifts (gears
// - 1, from the gears or the gearbox's) and, unless given, quarter-mile
// shifts of 0, to be counted (the caller counts them). Errors: those of
// SpecSheetConflict, the gearbox's gears with the available shifts, gears
// other than the gearbox's, an unreadable value, or a result outside the
// vehicle value's accepted range.
[[nodiscard]] std::expected<VehicleInput, std::string> ApplySpecSheet(
    VehicleInput vehicle, const SpecSheet& sheet, Naming naming,
    std::vector<ParameterId>& given);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_SPEC_SHEET_VALUES_H_
