/*
 * Maps each dialogue parameter to its VehicleSpec field through a table of member pointers, so a
 * value can be read, written and range-checked by ParameterId as a variant of float or int32.
 * Validate and OutsideModelRanges walk kParameters and check each value against the model or the
 * physical limits, then check the pair of shift counts. A compile-time check makes sure each
 * parameter's physical limits enclose its model limits.
 */
#include "model/parameters.h"

#include <array>
#include <type_traits>

#include "model/command_line_parameters.h"

namespace quorvel {
namespace {

// The table's order and its columns' units are checked with the command
// line's parameters, which begin with these nine (command_line_parameters.cpp).

// The field of VehicleSpec that holds each parameter, in ParameterId order.
using RealField = float VehicleSpec::*;
using IntegerField = std::int32_t VehicleSpec::*;
using Field = std::variant<RealField, IntegerField>;
// The table is indexed by the ParameterId cast to size_t, so its entries must stay in the enum's
// order, or a parameter reads and writes another's field.
constexpr std::array<Field, kDialogueParameterCount> kFields = {
    &VehicleSpec::horsepower,        &VehicleSpec::dragCoefficient,
    &VehicleSpec::weightPounds,      &VehicleSpec::grillArea,
    &VehicleSpec::windshieldArea,    &VehicleSpec::windshieldAngle,
    &VehicleSpec::wheelspinTime,     &VehicleSpec::availableShifts,
    &VehicleSpec::quarterMileShifts,
};

// std::get throws if the limits hold the other alternative than Value, so each parameter's limits
// must share its field's type.
template <typename Value>
bool Within(Value value, const Parameter& parameter, RangeSet set) {
  // A NaN lies within no limits.
  return std::get<Value>(Lowest(parameter, set)) <= value &&
         value <= std::get<Value>(Highest(parameter, set));
}

// The physical range holds the model's: a vehicle the dialogue accepts is
// accepted everywhere.
constexpr bool PhysicalRangesHoldTheModels() {
  for (const Parameter& parameter : kParameters) {
    // The lambda's Value comes from the alternative held by parameter.lowest; if any other limit
    // holds the other type, std::get throws during constant evaluation and the static_assert fails
    // to compile.
    const bool holds = std::visit(
        [&](auto lowest) {
          using Value = decltype(lowest);
          return std::get<Value>(parameter.physicalLowest) <= lowest &&
                 std::get<Value>(parameter.highest) <=
                     std::get<Value>(parameter.physicalHighest);
        },
        parameter.lowest);
    if (!holds) return false;
  }
  return true;
}
static_assert(PhysicalRangesHoldTheModels());

}  // namespace

const Parameter& ParameterOf(ParameterId id) {
  return kCommandLineParameters[static_cast<std::size_t>(id)];
}

// Linear scan: the first matching column wins, and nullptr means no parameter has that column.
const Parameter* FindParameterByColumn(std::string_view name) {
  for (const Parameter& parameter : kCommandLineParameters) {
    if (parameter.column == name) return &parameter;
  }
  return nullptr;
}

ParameterValue GetParameter(const VehicleSpec& vehicle, ParameterId id) {
  return std::visit(
      [&](auto field) -> ParameterValue { return vehicle.*field; },
      kFields[static_cast<std::size_t>(id)]);
}

// value must hold the field's own type, float for a RealField and int32 for an IntegerField, or
// std::get throws.
void SetParameter(VehicleSpec& vehicle, ParameterId id, ParameterValue value) {
  std::visit(
      [&](auto field) {
        using Value = std::remove_reference_t<decltype(vehicle.*field)>;
        vehicle.*field = std::get<Value>(value);
      },
      kFields[static_cast<std::size_t>(id)]);
}

const ParameterValue& Lowest(const Parameter& parameter, RangeSet set) {
  return set == RangeSet::kModel ? parameter.lowest : parameter.physicalLowest;
}

const ParameterValue& Highest(const Parameter& parameter, RangeSet set) {
  return set == RangeSet::kModel ? parameter.highest
                                 : parameter.physicalHighest;
}

bool InRange(const Parameter& parameter, const ParameterValue& value,
             RangeSet set) {
  return std::visit([&](auto number) { return Within(number, parameter, set); },
                    value);
}

// Starts from a default-constructed VehicleSpec and overwrites each listed field with its
// parameter's default.
VehicleSpec DefaultVehicle() {
  VehicleSpec vehicle;
  for (const Parameter& parameter : kParameters) {
    SetParameter(vehicle, parameter.id, parameter.defaultValue);
  }
  return vehicle;
}

// Physical limits allow 0 up to availableShifts; the model needs at least one shift and fewer than
// available. With 4 available, 1 to 3 pass both checks, while 0 and 4 pass only the physical one.
bool ShiftPairFits(const VehicleSpec& vehicle, RangeSet set) {
  if (set == RangeSet::kPhysical) {
    return vehicle.quarterMileShifts >= 0 &&
           vehicle.quarterMileShifts <= vehicle.availableShifts;
  }
  return vehicle.quarterMileShifts > 0 &&
         vehicle.quarterMileShifts < vehicle.availableShifts;
}

// Reports only the first failure: range checks in kParameters order, then the shift pair.
std::optional<Violation> Validate(const VehicleSpec& vehicle, RangeSet set) {
  for (const Parameter& parameter : kParameters) {
    if (!InRange(parameter, GetParameter(vehicle, parameter.id), set)) {
      return Violation{Violation::Kind::kOutOfRange, parameter.id};
    }
  }
  if (!ShiftPairFits(vehicle, set)) {
    return Violation{Violation::Kind::kShiftPair,
                     ParameterId::kQuarterMileShifts};
  }
  return std::nullopt;
}

std::vector<ParameterId> OutsideModelRanges(const VehicleSpec& vehicle) {
  std::vector<ParameterId> outside;
  for (const Parameter& parameter : kParameters) {
    if (!InRange(parameter, GetParameter(vehicle, parameter.id))) {
      outside.push_back(parameter.id);
    }
  }
  // The shift-pair failure is added only when the range checks did not already put
  // kQuarterMileShifts last, so that case does not list it twice.
  const bool quarterMileListed =
      !outside.empty() && outside.back() == ParameterId::kQuarterMileShifts;
  if (!quarterMileListed && !ShiftPairFits(vehicle)) {
    outside.push_back(ParameterId::kQuarterMileShifts);
  }
  return outside;
}

}  // namespace quorvel
