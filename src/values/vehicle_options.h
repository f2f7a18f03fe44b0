// The command line's words for each vehicle parameter: the name of its
// option, which the messages and the help name, and its field label, the
// words a form or the API's catalog shows beside its value. The model keeps
// the numbers and what they mean; these words are the command line's, in
// one row per ParameterId that its table of all options can refer to.

#ifndef QUORVEL_VALUES_VEHICLE_OPTIONS_H_
#define QUORVEL_VALUES_VEHICLE_OPTIONS_H_

#include <array>
#include <string_view>

#include "model/command_line_parameters.h"
#include "model/parameters.h"

namespace quorvel::values {

struct VehicleOption {
  ParameterId id;
  std::string_view name;  // the option, without its "--"
  // What the value is, without its unit (a member of its own): "weight",
  // not "weight in pounds".
  std::string_view fieldLabel;
};

// Every parameter of the command line, in ParameterId order (checked in
// vehicle_options.cpp).
inline constexpr std::array<VehicleOption, kCommandLineParameterCount>
    kVehicleOptions = {{
        {ParameterId::kHorsepower, "horsepower", "engine horsepower"},
        {ParameterId::kDragCoefficient, "drag-coefficient",
         "coefficient of drag"},
        {ParameterId::kWeight, "weight", "weight"},
        {ParameterId::kGrillArea, "grill-area", "grill area"},
        {ParameterId::kWindshieldArea, "windshield-area", "windshield area"},
        {ParameterId::kWindshieldAngle, "windshield-angle", "windshield angle"},
        {ParameterId::kWheelspinTime, "wheelspin-time", "wheelspin time"},
        {ParameterId::kAvailableShifts, "available-shifts", "available shifts"},
        {ParameterId::kQuarterMileShifts, "quarter-mile-shifts",
         "quarter mile shifts"},
        {ParameterId::kShiftTime, "shift-time", "shift time"},
        {ParameterId::kDrivetrainEfficiency, "drivetrain-efficiency",
         "drivetrain efficiency"},
        {ParameterId::kAirDensity, "air-density", "Air density"},
        {ParameterId::kFrontalArea, "frontal-area", "frontal area"},
    }};

// The option of `id`, without its "--".
std::string_view OptionName(ParameterId id);
// The field label of `id`.
std::string_view FieldLabel(ParameterId id);

// The parameter, of all the command line's, whose option is `name` (without
// its "--"); empty for none.
const Parameter* FindParameterByOption(std::string_view name);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_VEHICLE_OPTIONS_H_
