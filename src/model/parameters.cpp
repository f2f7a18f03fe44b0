#include "model/parameters.h"

#include <array>
#include <type_traits>

#include "model/command_line_parameters.h"

namespace quorvel {
namespace {

constexpr bool TableInIdOrder() {
  for (std::size_t i = 0; i < kParameters.size(); ++i) {
    if (static_cast<std::size_t>(kParameters[i].id) != i) return false;
  }
  return true;
}
static_assert(TableInIdOrder());

constexpr bool ColumnsNamedWithTheirUnits() {
  for (const Parameter& parameter : kParameters) {
    if (!NamedWithUnit(parameter.column, parameter.quantity)) return false;
  }
  return true;
}
static_assert(ColumnsNamedWithTheirUnits());

// The field of VehicleSpec that holds each parameter, in ParameterId order.
using RealField = float VehicleSpec::*;
using IntegerField = std::int32_t VehicleSpec::*;
using Field = std::variant<RealField, IntegerField>;
constexpr std::array<Field, kParameterCount> kFields = {
    &VehicleSpec::horsepower,        &VehicleSpec::dragCoefficient,
    &VehicleSpec::weightPounds,      &VehicleSpec::grillArea,
    &VehicleSpec::windshieldArea,    &VehicleSpec::windshieldAngle,
    &VehicleSpec::wheelspinTime,     &VehicleSpec::availableShifts,
    &VehicleSpec::quarterMileShifts,
};

template <typename Value>
bool Within(Value value, const Parameter& parameter) {
  // A NaN lies within no limits.
  return std::get<Value>(parameter.lowest) <= value &&
         value <= std::get<Value>(parameter.highest);
}

}  // namespace

const Parameter& ParameterOf(ParameterId id) {
  return kCommandLineParameters[static_cast<std::size_t>(id)];
}

const Parameter* FindParameterByOption(std::string_view name) {
  for (const Parameter& parameter : kCommandLineParameters) {
    if (parameter.option == name) return &parameter;
  }
  return nullptr;
}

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

void SetParameter(VehicleSpec& vehicle, ParameterId id, ParameterValue value) {
  std::visit(
      [&](auto field) {
        using Value = std::remove_reference_t<decltype(vehicle.*field)>;
        vehicle.*field = std::get<Value>(value);
      },
      kFields[static_cast<std::size_t>(id)]);
}

bool InRange(const Parameter& parameter, const ParameterValue& value) {
  return std::visit([&](auto number) { return Within(number, parameter); },
                    value);
}

VehicleSpec DefaultVehicle() {
  VehicleSpec vehicle;
  for (const Parameter& parameter : kParameters) {
    SetParameter(vehicle, parameter.id, parameter.defaultValue);
  }
  return vehicle;
}

bool ShiftPairFits(const VehicleSpec& vehicle) {
  return vehicle.quarterMileShifts > 0 &&
         vehicle.quarterMileShifts < vehicle.availableShifts;
}

std::optional<Violation> Validate(const VehicleSpec& vehicle) {
  for (const Parameter& parameter : kParameters) {
    if (!InRange(parameter, GetParameter(vehicle, parameter.id))) {
      return Violation{Violation::Kind::kOutOfRange, parameter.id};
    }
  }
  if (!ShiftPairFits(vehicle)) {
    return Violation{Violation::Kind::kShiftPair,
                     ParameterId::kQuarterMileShifts};
  }
  return std::nullopt;
}

}  // namespace quorvel
