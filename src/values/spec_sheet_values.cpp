/*
 * Turns spec-sheet entries (width and height, curb weight and load, a gear count or a gearbox's
 * gears) into vehicle parameters, refusing combinations that would set one parameter twice.
 * ApplySpecSheet runs three stages in order, size, weight, then gears, each checking its conflict
 * against the ids already given, then reading its entries, range-checking the derived value and
 * setting it. Derived ids are collected apart and appended to `given` only once every stage
 * succeeds, so a failure leaves `given` untouched, and the caller's vehicle too, since it is taken
 * by value. SpecSheetConflict runs the same three conflict checks alone and returns the first
 * message.
 */
#include "values/spec_sheet_values.h"

#include <algorithm>

#include "io/decimal_text.h"
#include "model/spec_sheet.h"
#include "values/gearbox_text.h"
#include "values/spec_sheet_text.h"

namespace quorvel::values {
namespace {

using enum SpecSheetValue;

bool Given(std::span<const ParameterId> given, ParameterId id) {
  return std::ranges::find(given, id) != given.end();
}

// The width and height: both or neither, and not beside what they give.
std::string SizeConflict(const SpecSheet& sheet,
                         std::span<const ParameterId> given, Naming naming) {
  const SpecSheetEntry& width = sheet[kWidth];
  const SpecSheetEntry& height = sheet[kHeight];
  if (!width.text && !height.text) return {};
  // Exactly one of the pair is set here; the message names the one present and the one it needs.
  if (!width.text || !height.text) {
    return (width.text ? width.name : height.name) + " needs " +
           (width.text ? height.name : width.name) +
           ": the frontal area is 0.84 x width x height";
  }
  // The frontal area itself or any of its parts among the given ids conflicts; the first found is
  // the one named.
  for (const ParameterId id : given) {
    if (id == ParameterId::kFrontalArea || IsFrontalAreaPart(id)) {
      return width.name + " and " + height.name +
             " give the frontal area, so " +
             ParameterName(ParameterOf(id), naming) +
             " cannot be given with them";
    }
  }
  return {};
}

// The load only with a curb weight, and the curb weight not beside the
// weight it gives.
std::string WeightConflict(const SpecSheet& sheet,
                           std::span<const ParameterId> given, Naming naming) {
  const SpecSheetEntry& curb = sheet[kCurbWeight];
  const SpecSheetEntry& load = sheet[kLoad];
  // A load without a curb weight is refused first, so that case reports the missing curb weight
  // rather than a weight conflict.
  if (load.text && !curb.text) {
    return load.name + " is what the car carries beyond " + curb.name +
           ": give that too";
  }
  // Only the curb weight conflicts with a given weight; a load alone was refused above.
  if (curb.text && Given(given, ParameterId::kWeight)) {
    return ParameterName(ParameterOf(ParameterId::kWeight), naming) +
           " cannot be given with " + curb.name + ", whose sum with " +
           load.name + " is the weight: give one of them";
  }
  return {};
}

std::string GearsConflict(const SpecSheet& sheet,
                          std::span<const ParameterId> given, Naming naming) {
  // Only a written gear count conflicts here; a count from the gearbox alone is refused later, in
  // ApplySpecSheet.
  if (!sheet[kGears].text || !Given(given, ParameterId::kAvailableShifts)) {
    return {};
  }
  return sheet[kGears].name + " gives the available shifts, so " +
         ParameterName(ParameterOf(ParameterId::kAvailableShifts), naming) +
         " cannot be given with it";
}

// Empty when `value` lies within the parameter's accepted range; otherwise
// "--curb-weight 30000 and --load 180 give --weight 30180, outside the
// accepted range 200 to 20000".
std::string DerivedRangeProblem(ParameterId id, float value,
                                const std::string& from, Naming naming) {
  const Parameter& parameter = ParameterOf(id);
  // Option naming is used for the check because only its emptiness matters; the message below is
  // worded with the caller's naming.
  if (RangeProblem(parameter, value, Naming::kOption).empty()) return {};
  return from + " give " + ParameterName(parameter, naming) + " " +
         ShortestText(value) + ", outside the accepted range " +
         RangeText(parameter);
}

// The gears given, or the gearbox's count when it says one; an error when
// both are given and differ.
std::expected<std::optional<std::int32_t>, std::string> Gears(
    const SpecSheet& sheet) {
  const SpecSheetEntry& entry = sheet[kGears];
  // With no written count, the gearbox's count is returned, which may itself be empty.
  if (!entry.text) return sheet.gearboxGears;
  // A written count outside 1 to MostGears() is refused before it is compared with the gearbox.
  const auto gears = ReadGears(*entry.text, entry.name, MostGears());
  if (!gears) return std::unexpected(gears.error());
  if (sheet.gearboxGears && *sheet.gearboxGears != *gears) {
    // For a 6-gear gearbox and a gears entry of 8, this reads "... has 6 gears, but <entry> is 8:
    // give one of them"; the singular is used for exactly 1 gear.
    return std::unexpected(sheet.gearboxName + " " + sheet.gearboxText +
                           " has " + std::to_string(*sheet.gearboxGears) +
                           " gear" + (*sheet.gearboxGears == 1 ? "" : "s") +
                           ", but " + entry.name + " is " + *entry.text +
                           ": give one of them");
  }
  return *gears;
}

}  // namespace

std::string SpecSheetConflict(const SpecSheet& sheet,
                              std::span<const ParameterId> given,
                              Naming naming) {
  // The checks run in a fixed order, so when several conflicts exist, the size one is reported
  // first.
  for (const auto check : {SizeConflict, WeightConflict, GearsConflict}) {
    if (std::string conflict = check(sheet, given, naming); !conflict.empty()) {
      return conflict;
    }
  }
  return {};
}

std::expected<VehicleInput, std::string> ApplySpecSheet(
    VehicleInput vehicle, const SpecSheet& sheet, Naming naming,
    std::vector<ParameterId>& given) {
  // Held apart so that the later stages check conflicts only against what the user gave.
  std::vector<ParameterId> derived;
  if (std::string conflict = SizeConflict(sheet, given, naming);
      !conflict.empty()) {
    return std::unexpected(conflict);
  }
  // SizeConflict has passed, so a width implies a height.
  if (sheet[kWidth].text) {
    const SpecSheetEntry& width = sheet[kWidth];
    const SpecSheetEntry& height = sheet[kHeight];
    const auto inchesWide = ReadInches(*width.text, width.name);
    if (!inchesWide) return std::unexpected(inchesWide.error());
    const auto inchesHigh = ReadInches(*height.text, height.name);
    if (!inchesHigh) return std::unexpected(inchesHigh.error());
    const float area = FrontalAreaFromSize(*inchesWide, *inchesHigh);
    if (std::string problem =
            DerivedRangeProblem(ParameterId::kFrontalArea, area,
                                width.name + " " + *width.text + " and " +
                                    height.name + " " + *height.text,
                                naming);
        !problem.empty()) {
      return std::unexpected(problem);
    }
    SetValue(vehicle, ParameterId::kFrontalArea, area);
    derived.push_back(ParameterId::kFrontalArea);
    // A drag coefficient the user gave wins; otherwise it is derived from the height in inches.
    if (!Given(given, ParameterId::kDragCoefficient)) {
      SetValue(vehicle, ParameterId::kDragCoefficient,
               DragCoefficientByHeight(*inchesHigh));
      derived.push_back(ParameterId::kDragCoefficient);
    }
  }
  if (std::string conflict = WeightConflict(sheet, given, naming);
      !conflict.empty()) {
    return std::unexpected(conflict);
  }
  if (sheet[kCurbWeight].text) {
    const SpecSheetEntry& curb = sheet[kCurbWeight];
    const SpecSheetEntry& load = sheet[kLoad];
    const auto curbPounds = ReadPounds(*curb.text, curb.name);
    if (!curbPounds) return std::unexpected(curbPounds.error());
    // Without a load, the driver load is assumed, and any range message quotes it in its shortest
    // text.
    float loadPounds = kDriverLoad;
    if (load.text) {
      const auto read = ReadPounds(*load.text, load.name);
      if (!read) return std::unexpected(read.error());
      loadPounds = *read;
    }
    const float weight = WeightFromCurb(*curbPounds, loadPounds);
    if (std::string problem = DerivedRangeProblem(
            ParameterId::kWeight, weight,
            curb.name + " " + *curb.text + " and " + load.name + " " +
                (load.text ? *load.text : ShortestText(kDriverLoad)),
            naming);
        !problem.empty()) {
      return std::unexpected(problem);
    }
    SetValue(vehicle, ParameterId::kWeight, weight);
    derived.push_back(ParameterId::kWeight);
  }
  // Gears are read even when no width or curb weight is present, since a gearbox alone can give
  // the count.
  const auto gears = Gears(sheet);
  if (!gears) return std::unexpected(gears.error());
  // The outer expected carries success, the inner optional whether any count exists; nothing is
  // set when neither the entry nor the gearbox gives one.
  if (*gears) {
    if (std::string conflict = GearsConflict(sheet, given, naming);
        !conflict.empty()) {
      return std::unexpected(conflict);
    }
    // Reached when the count came from the gearbox alone, which GearsConflict does not cover, so
    // the message names the gearbox.
    if (Given(given, ParameterId::kAvailableShifts)) {
      return std::unexpected(
          sheet.gearboxName + "'s gears give the available shifts, so " +
          ParameterName(ParameterOf(ParameterId::kAvailableShifts), naming) +
          " cannot be given with them");
    }
    SetValue(vehicle, ParameterId::kAvailableShifts, ShiftsFromGears(**gears));
    derived.push_back(ParameterId::kAvailableShifts);
    // Counted by the caller; 0 fits every gear count.
    if (!Given(given, ParameterId::kQuarterMileShifts)) {
      SetValue(vehicle, ParameterId::kQuarterMileShifts, std::int32_t{0});
    }
  }
  // The derived ids go after the user's, whose order is kept.
  given.insert(given.end(), derived.begin(), derived.end());
  return vehicle;
}

}  // namespace quorvel::values
