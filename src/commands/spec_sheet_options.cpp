#include "commands/spec_sheet_options.h"

#include <algorithm>

#include "io/decimal_text.h"
#include "model/spec_sheet.h"
#include "values/gearbox_text.h"
#include "values/parameter_text.h"
#include "values/spec_sheet_text.h"
#include "values/vehicle_options.h"

namespace quorvel::commands {
namespace {

bool Given(const std::vector<ParameterId>& given, ParameterId id) {
  return std::ranges::find(given, id) != given.end();
}

std::string Option(ParameterId id) {
  return "--" + std::string(values::OptionName(id));
}

// Empty when `value` lies within the parameter's accepted range; otherwise
// "--curb-weight 30000 and --load 180 give a weight of 30180 lb, outside
// the accepted range 200 to 20000".
std::string DerivedRangeProblem(ParameterId id, float value,
                                const std::string& from) {
  const Parameter& parameter = ParameterOf(id);
  if (values::RangeProblem(parameter, value, values::Naming::kOption).empty()) {
    return {};
  }
  return from + " give " + Option(id) + " " + ShortestText(value) +
         ", outside the accepted range " + values::RangeText(parameter);
}

// --gears, or the gearbox's count when it says one; an error when both are
// given and differ.
std::expected<std::optional<std::int32_t>, std::string> Gears(
    const Arguments& arguments, std::optional<std::int32_t> gearboxGears) {
  if (!arguments.specSheet.gears) return gearboxGears;
  const auto gears = values::ReadGears(*arguments.specSheet.gears, "--gears",
                                       values::MostGears());
  if (!gears) return std::unexpected(gears.error());
  if (gearboxGears && *gearboxGears != *gears) {
    return std::unexpected("--gearbox " + *arguments.gearbox + " has " +
                           std::to_string(*gearboxGears) + " gear" +
                           (*gearboxGears == 1 ? "" : "s") +
                           ", but --gears is " + *arguments.specSheet.gears +
                           ": give one of them");
  }
  return *gears;
}

}  // namespace

std::expected<VehicleInput, std::string> ApplySpecSheet(
    VehicleInput vehicle, const Arguments& arguments,
    std::optional<std::int32_t> gearboxGears, std::vector<ParameterId>& given) {
  const SpecSheetOptions& sheet = arguments.specSheet;
  std::vector<ParameterId> derived;
  if (sheet.width || sheet.height) {
    if (!sheet.width || !sheet.height) {
      return std::unexpected(std::string(sheet.width ? "--width" : "--height") +
                             " needs " +
                             (sheet.width ? "--height" : "--width") +
                             ": the frontal area is 0.84 x width x height");
    }
    for (const ParameterId id : given) {
      if (id == ParameterId::kFrontalArea || IsFrontalAreaPart(id)) {
        return std::unexpected(
            "--width and --height give the frontal area, so " + Option(id) +
            " cannot be given with them");
      }
    }
    const auto width = values::ReadInches(*sheet.width, "--width");
    if (!width) return std::unexpected(width.error());
    const auto height = values::ReadInches(*sheet.height, "--height");
    if (!height) return std::unexpected(height.error());
    const float area = FrontalAreaFromSize(*width, *height);
    if (std::string problem = DerivedRangeProblem(
            ParameterId::kFrontalArea, area,
            "--width " + *sheet.width + " and --height " + *sheet.height);
        !problem.empty()) {
      return std::unexpected(problem);
    }
    SetValue(vehicle, ParameterId::kFrontalArea, area);
    derived.push_back(ParameterId::kFrontalArea);
    if (!Given(given, ParameterId::kDragCoefficient)) {
      SetValue(vehicle, ParameterId::kDragCoefficient,
               DragCoefficientByHeight(*height));
      derived.push_back(ParameterId::kDragCoefficient);
    }
  }
  if (sheet.load && !sheet.curbWeight) {
    return std::unexpected(std::string(
        "--load is what the car carries beyond --curb-weight: give that too"));
  }
  if (sheet.curbWeight) {
    if (Given(given, ParameterId::kWeight)) {
      return std::unexpected(std::string(
          "--weight cannot be given with --curb-weight, whose sum with "
          "--load is the weight: give one of them"));
    }
    const auto curb = values::ReadPounds(*sheet.curbWeight, "--curb-weight");
    if (!curb) return std::unexpected(curb.error());
    float load = kDriverLoad;
    if (sheet.load) {
      const auto read = values::ReadPounds(*sheet.load, "--load");
      if (!read) return std::unexpected(read.error());
      load = *read;
    }
    const float weight = WeightFromCurb(*curb, load);
    if (std::string problem = DerivedRangeProblem(
            ParameterId::kWeight, weight,
            "--curb-weight " + *sheet.curbWeight + " and --load " +
                (sheet.load ? *sheet.load : ShortestText(kDriverLoad)));
        !problem.empty()) {
      return std::unexpected(problem);
    }
    SetValue(vehicle, ParameterId::kWeight, weight);
    derived.push_back(ParameterId::kWeight);
  }
  const auto gears = Gears(arguments, gearboxGears);
  if (!gears) return std::unexpected(gears.error());
  if (*gears) {
    if (Given(given, ParameterId::kAvailableShifts)) {
      return std::unexpected(
          std::string(sheet.gears ? "--gears gives"
                                  : "--gearbox's gears give") +
          " the available shifts, so --available-shifts cannot be "
          "given with " +
          (sheet.gears ? "it" : "them"));
    }
    SetValue(vehicle, ParameterId::kAvailableShifts, ShiftsFromGears(**gears));
    derived.push_back(ParameterId::kAvailableShifts);
    // Counted later (GearsAskToCountShifts); 0 fits every gear count.
    if (!Given(given, ParameterId::kQuarterMileShifts)) {
      SetValue(vehicle, ParameterId::kQuarterMileShifts, std::int32_t{0});
    }
  }
  given.insert(given.end(), derived.begin(), derived.end());
  return vehicle;
}

bool GearsAskToCountShifts(const Arguments& arguments) {
  const bool quarterMileGiven =
      std::ranges::any_of(arguments.vehicleOptions, [](const auto& option) {
        return option.first == ParameterId::kQuarterMileShifts;
      });
  if (quarterMileGiven) return false;
  if (arguments.specSheet.gears) return true;
  if (!arguments.gearbox) return false;
  const auto reading =
      values::ReadGearbox(*arguments.gearbox, values::Naming::kOption);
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
