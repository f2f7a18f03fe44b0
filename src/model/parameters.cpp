#include "model/parameters.h"

#include <array>
#include <type_traits>

namespace quorvel {
namespace {

// Defaults and limits of the reals are float constants: an entry such as
// 0.2 reads as exactly the limit and is accepted.
constexpr std::array<Parameter, kParameterCount> kParameters = {{
    {ParameterId::kHorsepower, "horsepower", "horsepower", "hp",
     "Enter car engine horsepower:", "Car engine horsepower:",
     "Horsepower must be between 125 and 1000 ...", 345.0f, 125.0f, 1000.0f},
    {ParameterId::kDragCoefficient, "drag-coefficient", "drag_coefficient", "",
     "Enter car coefficient of drag:", "Car coefficient of drag:",
     "Coefficient of drag must be between .20 and .40 ...", 0.29f, 0.2f, 0.4f},
    {ParameterId::kWeight, "weight", "weight_lb", "lb",
     "Enter car weight in pounds:", "Car weight in pounds:",
     "Car weight must be between 1500 and 4500 ...", 3400.0f, 1500.0f, 4500.0f},
    {ParameterId::kGrillArea, "grill-area", "grill_area_sqft", "sq ft",
     "Enter car grill area in square feet:", "Car grill area in square feet:",
     "Grill area must be between 2.0 and 20.0 ...", 9.72f, 2.0f, 20.0f},
    {ParameterId::kWindshieldArea, "windshield-area", "windshield_area_sqft",
     "sq ft", "Enter car windshield area in square feet:",
     "Car windshield area in square feet:",
     "Windshield area must be between 2.0 and 20.0 ...", 13.61f, 2.0f, 20.0f},
    {ParameterId::kWindshieldAngle, "windshield-angle", "windshield_angle_deg",
     "degrees", "Enter car windshield angle in degrees:",
     "Car windshield angle in degrees:",
     "Windshield angle must be between 20.0 and 45.0 ...", 22.0f, 20.0f, 45.0f},
    {ParameterId::kWheelspinTime, "wheelspin-time", "wheelspin_time_s", "s",
     "Enter car wheelspin time in seconds:", "Car wheelspin time in seconds:",
     "Wheelspin must be between 1.0 and 3.0 ...", 1.0f, 1.0f, 3.0f},
    {ParameterId::kAvailableShifts, "available-shifts", "available_shifts",
     "shifts", "Enter car available shifts:", "Car available shifts:",
     "Available shifts must be between 1 and 5 ...", std::int32_t{5},
     std::int32_t{1}, std::int32_t{5}},
    {ParameterId::kQuarterMileShifts, "quarter-mile-shifts",
     "quarter_mile_shifts", "shifts", "Enter car quarter mile shifts:",
     "Car quarter mile shifts:", kShiftPairMessages[1], std::int32_t{2},
     std::int32_t{1}, std::int32_t{4}},
}};

constexpr bool TableInIdOrder() {
  for (std::size_t i = 0; i < kParameters.size(); ++i) {
    if (static_cast<std::size_t>(kParameters[i].id) != i) return false;
  }
  return true;
}
static_assert(TableInIdOrder());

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

std::span<const Parameter, kParameterCount> Parameters() { return kParameters; }

const Parameter& ParameterOf(ParameterId id) {
  return kParameters[static_cast<std::size_t>(id)];
}

const Parameter* FindParameterByOption(std::string_view name) {
  for (const Parameter& parameter : kParameters) {
    if (parameter.option == name) return &parameter;
  }
  return nullptr;
}

const Parameter* FindParameterByColumn(std::string_view name) {
  for (const Parameter& parameter : kParameters) {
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
