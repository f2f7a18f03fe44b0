/*
 * Reads and writes any command-line parameter of a VehicleInput by its id. Dialogue ids go to
 * GetParameter and SetParameter, the three fixed values go to FixedValues fields through a
 * member-pointer table, and the frontal area goes to the spec's own optional field. The
 * compile-time checks keep kCommandLineParameters indexed by id, which the id arithmetic below
 * relies on.
 */
#include "model/command_line_parameters.h"

#include <variant>

#include "model/estimate.h"
#include "model/frontal_area.h"

namespace quorvel {
namespace {

// Every parameter, the dialogue's nine included, sits at its id and names
// its column with its unit.
constexpr bool TableInIdOrder() {
  for (std::size_t i = 0; i < kCommandLineParameters.size(); ++i) {
    if (static_cast<std::size_t>(kCommandLineParameters[i].id) != i) {
      return false;
    }
  }
  return true;
}
static_assert(TableInIdOrder());

constexpr bool ColumnsNamedWithTheirUnits() {
  for (const Parameter& parameter : kCommandLineParameters) {
    if (!NamedWithUnit(parameter.column, parameter.quantity)) return false;
  }
  return true;
}
static_assert(ColumnsNamedWithTheirUnits());

// The field of FixedValues that holds each fixed value, from kShiftTime.
constexpr float FixedValues::*kFixedFields[kFixedValueCount] = {
    &FixedValues::shiftTime,
    &FixedValues::drivetrainEfficiency,
    &FixedValues::airDensityFactor,
};

float FixedValues::*FixedField(ParameterId id) {
  // Fixed ids directly follow the dialogue's, so subtracting kDialogueParameterCount gives 0 for
  // kShiftTime, 1 for drivetrain efficiency and 2 for air density.
  return kFixedFields[static_cast<std::size_t>(id) - kDialogueParameterCount];
}

}  // namespace

VehicleInput DefaultInput() {
  return {DefaultVehicle(), kCommandLineFixedValues};
}

ParameterValue GetValue(const VehicleInput& vehicle, ParameterId id) {
  // The frontal area is tested first because its id lies past the fixed values and would otherwise
  // reach FixedField. What it reads is the area the estimate uses, whether given or computed.
  if (id == ParameterId::kFrontalArea) return FrontalArea(vehicle.spec);
  if (static_cast<std::size_t>(id) < kDialogueParameterCount) {
    return GetParameter(vehicle.spec, id);
  }
  return vehicle.fixed.*FixedField(id);
}

void SetValue(VehicleInput& vehicle, ParameterId id, ParameterValue value) {
  if (id == ParameterId::kFrontalArea) {
    // Once set, FrontalArea returns this value and grill, windshield and angle no longer count.
    vehicle.spec.frontalArea = std::get<float>(value);
  } else if (static_cast<std::size_t>(id) < kDialogueParameterCount) {
    SetParameter(vehicle.spec, id, value);
  } else {
    vehicle.fixed.*FixedField(id) = std::get<float>(value);
  }
}

bool IsFrontalAreaPart(ParameterId id) {
  return id == ParameterId::kGrillArea || id == ParameterId::kWindshieldArea ||
         id == ParameterId::kWindshieldAngle;
}

bool HasOwnFixedValues(const FixedValues& fixed) {
  // Only the three values are compared, so kCommandLineFixedValues, which changes only stepLimit,
  // gives false.
  const FixedValues defaults;
  return fixed.shiftTime != defaults.shiftTime ||
         fixed.drivetrainEfficiency != defaults.drivetrainEfficiency ||
         fixed.airDensityFactor != defaults.airDensityFactor;
}

}  // namespace quorvel
