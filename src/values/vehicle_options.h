// The command line's words for each vehicle parameter: the name of its
// option, which the messages and the help name, and its field label, the
// words a form or the API's catalog shows beside its value, and its help,
// the paragraph the catalog gives to explain it. The model keeps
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
  // What the value is and how to measure it, as one paragraph of plain
  // text without its unit, which the API's catalog gives each parameter.
  std::string_view help;
};

// Every parameter of the command line, in ParameterId order (checked in
// vehicle_options.cpp).
inline constexpr std::array<VehicleOption, kCommandLineParameterCount>
    kVehicleOptions = {{
        {ParameterId::kHorsepower, "horsepower", "engine horsepower",
         "The engine's rated power at the flywheel, as makers quote it; a "
         "chassis dynamometer reads less, the drivetrain's losses (often 10 "
         "to 20 %), which are to be added back."},
        {ParameterId::kDragCoefficient, "drag-coefficient",
         "coefficient of drag",
         "The body's Cd, from the maker or a published test: about 0.30 for "
         "a modern saloon, 0.40 for an old or boxy one."},
        {ParameterId::kWeight, "weight", "weight",
         "The car as it runs: the kerb weight (fluids and fuel included) plus "
         "the driver and anything carried."},
        {ParameterId::kGrillArea, "grill-area", "grill area",
         "The car's face seen head-on below the windshield (grille, bumper, "
         "the front of the hood): its width times its height."},
        {ParameterId::kWindshieldArea, "windshield-area", "windshield area",
         "The glass itself, its width times its length measured along the "
         "slope."},
        {ParameterId::kWindshieldAngle, "windshield-angle", "windshield angle",
         "The glass's angle from the horizontal: the windshield area times "
         "the sine of this angle faces the wind, and with the grill area "
         "makes the frontal area."},
        {ParameterId::kWheelspinTime, "wheelspin-time", "wheelspin time",
         "The time lost at the start while the tyres spin before they grip, "
         "added to every time; for a clean launch, the least the dialogue "
         "accepts."},
        {ParameterId::kAvailableShifts, "available-shifts", "available shifts",
         "The gear changes from first to top gear (a four-speed gearbox has "
         "three); the top speed's time counts them all."},
        {ParameterId::kQuarterMileShifts, "quarter-mile-shifts",
         "quarter mile shifts",
         "The gear changes made before the quarter mile ends, no more than "
         "the available shifts."},
        {ParameterId::kShiftTime, "shift-time", "shift time",
         "The time each gear change costs, added to the times for the shifts "
         "they count."},
        {ParameterId::kDrivetrainEfficiency, "drivetrain-efficiency",
         "drivetrain efficiency",
         "The share of the engine's power that reaches the wheels."},
        {ParameterId::kAirDensity, "air-density", "Air density",
         "The density of the air the car drives through; its default is the "
         "model's calibrated value, thinner than sea-level air."},
        {ParameterId::kFrontalArea, "frontal-area", "frontal area",
         "The car's area seen head-on; given, it takes the place of the grill "
         "area, windshield area and windshield angle, and without it the "
         "area is computed from them."},
    }};

// The option of `id`, without its "--".
std::string_view OptionName(ParameterId id);
// The field label of `id`.
std::string_view FieldLabel(ParameterId id);
// The help paragraph of `id`.
std::string_view OptionHelp(ParameterId id);

// The parameter, of all the command line's, whose option is `name` (without
// its "--"); empty for none.
const Parameter* FindParameterByOption(std::string_view name);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_VEHICLE_OPTIONS_H_
