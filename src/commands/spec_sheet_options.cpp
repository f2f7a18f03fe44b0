/*
 * Packs the spec-sheet options from Arguments into a values::SpecSheet and hands it to
 * values::ApplySpecSheet under option names. The other two functions read the same Arguments: one
 * decides whether the gears ask for shift counting, the other describes values that ApplySpecSheet
 * computed, so it needs the vehicle that ApplySpecSheet returned.
 */
#include "commands/spec_sheet_options.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "io/decimal_text.h"
#include "values/gearbox_text.h"
#include "values/spec_sheet_values.h"

namespace quorvel::commands {

std::expected<VehicleInput, std::string> ApplySpecSheet(
    VehicleInput vehicle, const Arguments& arguments,
    std::optional<std::int32_t> gearboxGears, std::vector<ParameterId>& given) {
  using enum values::SpecSheetValue;
  const SpecSheetOptions& options = arguments.specSheet;
  values::SpecSheet sheet;
  // Each row pairs a sheet slot with its option's text and the name that messages use. Options not
  // given get a name but no text.
  for (const auto& [value, text, name] :
       {std::tuple{kWidth, &options.width, "--width"},
        std::tuple{kHeight, &options.height, "--height"},
        std::tuple{kCurbWeight, &options.curbWeight, "--curb-weight"},
        std::tuple{kLoad, &options.load, "--load"},
        std::tuple{kGears, &options.gears, "--gears"}}) {
    sheet[value].name = name;
    if (*text) sheet[value].text = **text;
  }
  // The gearbox's gear count is passed on unchanged; values::ApplySpecSheet compares it with
  // --gears.
  sheet.gearboxGears = gearboxGears;
  sheet.gearboxName = "--gearbox";
  if (arguments.gearbox) sheet.gearboxText = *arguments.gearbox;
  return values::ApplySpecSheet(std::move(vehicle), sheet,
                                values::Naming::kOption, given);
}

bool GearsAskToCountShifts(const Arguments& arguments) {
  const bool quarterMileGiven =
      std::ranges::any_of(arguments.vehicleOptions, [](const auto& option) {
        return option.first == ParameterId::kQuarterMileShifts;
      });
  // A given --quarter-mile-shifts turns counting off, even when --gears is also given.
  if (quarterMileGiven) return false;
  if (arguments.specSheet.gears) return true;
  if (!arguments.gearbox) return false;
  const auto reading =
      values::ReadGearbox(*arguments.gearbox, values::Naming::kOption);
  // A gearbox text that fails to read, or that names no gears, asks for no counting.
  return reading && reading->gears;
}

std::string SpecSheetNote(const Arguments& arguments,
                          const VehicleInput& vehicle) {
  if (!arguments.specSheet.width) return {};
  std::string note =
      "frontal area " +
      FixedText(std::get<float>(GetValue(vehicle, ParameterId::kFrontalArea)),
                3) +
      " sq ft from 0.84 x width x height";
  const bool dragGiven =
      std::ranges::any_of(arguments.vehicleOptions, [](const auto& option) {
        return option.first == ParameterId::kDragCoefficient;
      });
  // The drag coefficient is noted only when it was derived, not when the user gave it.
  if (!dragGiven) {
    note +=
        ", drag coefficient " +
        FixedText(
            std::get<float>(GetValue(vehicle, ParameterId::kDragCoefficient)),
            2) +
        " by the height";
  }
  return note;
}

}  // namespace quorvel::commands
