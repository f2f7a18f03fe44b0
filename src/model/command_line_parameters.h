// The parameters the command line takes beyond the dialogue's nine: the
// model's fixed values (shift time, drivetrain efficiency, air density),
// which the dialogue never asks for, and a frontal area given directly
// instead of grill, windshield and angle. They have a table of their own
// because the dialogue walks kParameters for its prompts; options, columns,
// sweep axes and help texts walk kCommandLineParameters, which holds all.

#ifndef QUORVEL_MODEL_COMMAND_LINE_PARAMETERS_H_
#define QUORVEL_MODEL_COMMAND_LINE_PARAMETERS_H_

#include <array>
#include <cstddef>

#include "model/figures.h"
#include "model/parameters.h"
#include "model/units.h"
#include "model/vehicle.h"

namespace quorvel {

inline constexpr std::size_t kFixedValueCount = 3;

// In ParameterId order, from kShiftTime. The model's ranges and the
// physical ones are the same: these values are the model's own, not the
// car's, so no value of them makes an extrapolation. The defaults are
// FixedValues' own,
// so that a vehicle that gives none of them has today's figures. The
// drivetrain efficiency is accepted above 0; its lower limit is 1 percent
// so that the message can name an inclusive range, and every term of the
// law stays finite.
inline constexpr std::array<Parameter, kFixedValueCount> kFixedValueParameters =
    {{
        {ParameterId::kShiftTime, "shift_time_s", Quantity::kTime,
         FixedValues{}.shiftTime, 0.0f, 5.0f, 0.0f, 5.0f},
        {ParameterId::kDrivetrainEfficiency, "drivetrain_efficiency_pct",
         Quantity::kPercentage, FixedValues{}.drivetrainEfficiency, 1.0f,
         100.0f, 1.0f, 100.0f},
        {ParameterId::kAirDensity, "air_density_slug_ft3", Quantity::kDensity,
         FixedValues{}.airDensityFactor, 0.0005f, 0.003f, 0.0005f, 0.003f},
    }};

// Given, it replaces grill, windshield and angle; not given, the area is
// computed from them, so its default (0) is never used. The limits are those
// of the sum of the three at their widest. Its column is the figure's: the
// area a row writes reads back as the input.
inline constexpr Parameter kFrontalAreaParameter = {
    .id = ParameterId::kFrontalArea,
    .column = FigureOf(FigureId::kFrontalArea).column,
    .quantity = Quantity::kArea,
    .defaultValue = 0.0f,
    .lowest = 1.0f,
    .highest = 200.0f,
    .physicalLowest = 1.0f,
    .physicalHighest = 200.0f,
};

// Every parameter of the command line, in ParameterId order: the nine, the
// fixed values, the frontal area.
inline constexpr std::size_t kCommandLineParameterCount =
    kDialogueParameterCount + kFixedValueCount + 1;
inline constexpr std::array<Parameter, kCommandLineParameterCount>
    kCommandLineParameters = [] {
      std::array<Parameter, kCommandLineParameterCount> all{};
      std::size_t i = 0;
      for (const Parameter& parameter : kParameters) all[i++] = parameter;
      for (const Parameter& parameter : kFixedValueParameters) {
        all[i++] = parameter;
      }
      all[i] = kFrontalAreaParameter;
      return all;
    }();

// A row writes the first kInputCount as its inputs; the frontal area is
// written as the figure frontal_area_sqft, which reads back as the input.
inline constexpr std::size_t kInputCount =
    kDialogueParameterCount + kFixedValueCount;

// A vehicle as the command line reads it.
struct VehicleInput {
  VehicleSpec spec = {};
  FixedValues fixed = {};
};

// DefaultVehicle with the command line's fixed values (the defaults, and
// its longer run: kCommandLineFixedValues).
VehicleInput DefaultInput();

// The value of any command-line parameter; the frontal area is the one the
// estimate uses (FrontalArea).
ParameterValue GetValue(const VehicleInput& vehicle, ParameterId id);
// Precondition: `value` holds the parameter's type.
void SetValue(VehicleInput& vehicle, ParameterId id, ParameterValue value);

// Grill, windshield or angle: what a given frontal area replaces.
bool IsFrontalAreaPart(ParameterId id);

// True when any of the three fixed values differs from its default.
bool HasOwnFixedValues(const FixedValues& fixed);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_COMMAND_LINE_PARAMETERS_H_
