// The nine parameters of a vehicle in one table: how the dialogue asks for
// each, how the report and the command line name it, its default and the
// values it accepts. Every face of the program reads this table.
//
// Each parameter has two ranges. The model's are the dialogue's: the cars
// the model was built for, and all the dialogue accepts. The physical ones
// are the command line's: every car on the road, and beyond, chosen so that
// every term of the motion law stays finite and positive over the whole box
// (see each limit's comment); the command line computes a vehicle outside
// the model's ranges as an extrapolation and marks it so.

#ifndef QUORVEL_MODEL_PARAMETERS_H_
#define QUORVEL_MODEL_PARAMETERS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "model/units.h"
#include "model/vehicle.h"

namespace quorvel {

// In the order the dialogue asks for them.
enum class ParameterId : std::size_t {
  kHorsepower,
  kDragCoefficient,
  kWeight,
  kGrillArea,
  kWindshieldArea,
  kWindshieldAngle,
  kWheelspinTime,
  kAvailableShifts,
  kQuarterMileShifts,
  // The command line's further parameters (command_line_parameters.h).
  kShiftTime,
  kDrivetrainEfficiency,
  kAirDensity,
  kFrontalArea,
};
// The dialogue's nine, the members before the command line's further
// parameters.
inline constexpr std::size_t kDialogueParameterCount = 9;
static_assert(static_cast<std::size_t>(ParameterId::kShiftTime) ==
              kDialogueParameterCount);

// A parameter's value: a float for the seven reals, a 32-bit integer for the
// two shift counts.
using ParameterValue = std::variant<float, std::int32_t>;

struct Parameter {
  ParameterId id;
  std::string_view option;       // command-line option, without its "--"
  std::string_view column;       // column of a vehicle file, with its unit
  Quantity quantity;             // what it measures, and so its unit
  std::string_view promptLabel;  // the dialogue's prompt
  std::string_view reportLabel;  // the report's line
  // The dialogue's answer to a value out of range. The quarter-mile shifts
  // are tested only against the available shifts (ShiftPairMessages).
  std::string_view rejection;
  // The default and the accepted values, both limits included, all of the
  // parameter's type. The quarter-mile shifts' upper limit is the highest
  // the available shifts allow; the pair rule narrows it.
  ParameterValue defaultValue;
  ParameterValue lowest;  // the model's range
  ParameterValue highest;
  ParameterValue physicalLowest;  // the physical range, around the model's
  ParameterValue physicalHighest;

  bool isInteger() const {
    return std::holds_alternative<std::int32_t>(defaultValue);
  }
};

// The dialogue's two lines when the shift counts do not fit together.
inline constexpr std::string_view kShiftPairMessages[2] = {
    "Available shifts must be larger than quarter shifts",
    "Quarter shifts must be between 1 and available shifts - 1"};

// The nine, in ParameterId order.
// Defaults and limits of the reals are float constants: an entry such as
// 0.2 reads as exactly the limit and is accepted.
inline constexpr std::array<Parameter, kDialogueParameterCount> kParameters = {{
    {ParameterId::kHorsepower, "horsepower", "horsepower", Quantity::kPower,
     "Enter car engine horsepower:", "Car engine horsepower:",
     "Horsepower must be between 125 and 1000 ...", 345.0f, 125.0f, 1000.0f,
     // From 1 hp, not 0: the run needs a positive power.
     1.0f, 5000.0f},
    {ParameterId::kDragCoefficient, "drag-coefficient", "drag_coefficient",
     Quantity::kDragCoefficient,
     "Enter car coefficient of drag:", "Car coefficient of drag:",
     "Coefficient of drag must be between .20 and .40 ...", 0.29f, 0.2f, 0.4f,
     // From 0.05, not 0: with the least frontal area, a positive drag
     // keeps the top speed finite (it lies where drag meets power).
     0.05f, 1.5f},
    {ParameterId::kWeight, "weight", "weight_lb", Quantity::kMass,
     "Enter car weight in pounds:", "Car weight in pounds:",
     "Car weight must be between 1500 and 4500 ...", 3400.0f, 1500.0f, 4500.0f,
     200.0f, 20000.0f},
    {ParameterId::kGrillArea, "grill-area", "grill_area_sqft", Quantity::kArea,
     "Enter car grill area in square feet:", "Car grill area in square feet:",
     "Grill area must be between 2.0 and 20.0 ...", 9.72f, 2.0f, 20.0f,
     // From 1 sq ft: the frontal area is the grill area plus a part of the
     // windshield area, so no vehicle has less than 1 sq ft of it.
     1.0f, 100.0f},
    {ParameterId::kWindshieldArea, "windshield-area", "windshield_area_sqft",
     Quantity::kArea, "Enter car windshield area in square feet:",
     "Car windshield area in square feet:",
     "Windshield area must be between 2.0 and 20.0 ...", 13.61f, 2.0f, 20.0f,
     0.0f, 100.0f},
    {ParameterId::kWindshieldAngle, "windshield-angle", "windshield_angle_deg",
     Quantity::kAngle, "Enter car windshield angle in degrees:",
     "Car windshield angle in degrees:",
     "Windshield angle must be between 20.0 and 45.0 ...", 22.0f, 20.0f, 45.0f,
     0.0f, 90.0f},
    {ParameterId::kWheelspinTime, "wheelspin-time", "wheelspin_time_s",
     Quantity::kTime,
     "Enter car wheelspin time in seconds:", "Car wheelspin time in seconds:",
     "Wheelspin must be between 1.0 and 3.0 ...", 1.0f, 1.0f, 3.0f, 0.0f,
     10.0f},
    {ParameterId::kAvailableShifts, "available-shifts", "available_shifts",
     Quantity::kShiftCount, "Enter car available shifts:",
     "Car available shifts:", "Available shifts must be between 1 and 5 ...",
     std::int32_t{5}, std::int32_t{1}, std::int32_t{5}, std::int32_t{0},
     std::int32_t{12}},
    {ParameterId::kQuarterMileShifts, "quarter-mile-shifts",
     "quarter_mile_shifts", Quantity::kShiftCount,
     "Enter car quarter mile shifts:", "Car quarter mile shifts:",
     kShiftPairMessages[1], std::int32_t{2}, std::int32_t{1}, std::int32_t{4},
     std::int32_t{0}, std::int32_t{12}},
}};

// One of the nine, or one of the command line's further parameters.
const Parameter& ParameterOf(ParameterId id);
// The parameter, of all the command line's, whose option (or column) is
// `name`; empty for none.
const Parameter* FindParameterByOption(std::string_view name);
const Parameter* FindParameterByColumn(std::string_view name);

ParameterValue GetParameter(const VehicleSpec& vehicle, ParameterId id);
// Precondition: `value` holds the parameter's type.
void SetParameter(VehicleSpec& vehicle, ParameterId id, ParameterValue value);

// Which of a parameter's two ranges: the model's (the dialogue's) or the
// physical one (the command line's).
enum class RangeSet { kModel, kPhysical };

// The limits of `set`.
const ParameterValue& Lowest(const Parameter& parameter, RangeSet set);
const ParameterValue& Highest(const Parameter& parameter, RangeSet set);

// True when `value` (of the parameter's type) lies within its limits.
bool InRange(const Parameter& parameter, const ParameterValue& value,
             RangeSet set = RangeSet::kModel);

// Every parameter at its default.
VehicleSpec DefaultVehicle();

// The model's rule: 1 <= quarterMileShifts <= availableShifts - 1. The
// physical one: 0 <= quarterMileShifts <= availableShifts (0 for a car that
// does not shift before the quarter mile, or has no gears to shift).
bool ShiftPairFits(const VehicleSpec& vehicle, RangeSet set = RangeSet::kModel);

// Why a vehicle is not accepted: the first parameter, in table order, that
// lies outside its limits; or, when all lie within, the quarter-mile shifts
// that do not fit the available shifts (kShiftPair).
struct Violation {
  enum class Kind { kOutOfRange, kShiftPair };
  Kind kind;
  ParameterId parameter;
};
[[nodiscard]] std::optional<Violation> Validate(
    const VehicleSpec& vehicle, RangeSet set = RangeSet::kModel);

// The parameters of `vehicle` outside the model's ranges, in table order;
// the quarter-mile shifts too when they do not fit the available shifts by
// the model's rule. Empty for a vehicle the
// dialogue accepts.
std::vector<ParameterId> OutsideModelRanges(const VehicleSpec& vehicle);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_PARAMETERS_H_
