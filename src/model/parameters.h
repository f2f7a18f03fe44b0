// The nine parameters of a vehicle in one table: what each measures, its
// column, its default and the values it accepts. Every face of the program
// reads this table; the words the faces show for a parameter are theirs,
// kept above the model by ParameterId: the dialogue's prompts and
// rejections and the report's lines (report/parameter_words.h), the
// command line's option names and field labels (values/vehicle_options.h).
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
  std::string_view column;  // column of a vehicle file, with its unit
  Quantity quantity;        // what it measures, and so its unit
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

// The nine, in ParameterId order.
// Defaults and limits of the reals are float constants: an entry such as
// 0.2 reads as exactly the limit and is accepted.
inline constexpr std::array<Parameter, kDialogueParameterCount> kParameters = {{
    {ParameterId::kHorsepower, "horsepower", Quantity::kPower, 345.0f, 125.0f,
     1000.0f,
     // From 1 hp, not 0: the run needs a positive power.
     1.0f, 5000.0f},
    {ParameterId::kDragCoefficient, "drag_coefficient",
     Quantity::kDragCoefficient, 0.29f, 0.2f, 0.4f,
     // From 0.05, not 0: with the least frontal area, a positive drag
     // keeps the top speed finite (it lies where drag meets power).
     0.05f, 1.5f},
    {ParameterId::kWeight, "weight_lb", Quantity::kMass, 3400.0f, 1500.0f,
     4500.0f, 200.0f, 20000.0f},
    {ParameterId::kGrillArea, "grill_area_sqft", Quantity::kArea, 9.72f, 2.0f,
     20.0f,
     // From 1 sq ft: the frontal area is the grill area plus a part of the
     // windshield area, so no vehicle has less than 1 sq ft of it.
     1.0f, 100.0f},
    {ParameterId::kWindshieldArea, "windshield_area_sqft", Quantity::kArea,
     13.61f, 2.0f, 20.0f, 0.0f, 100.0f},
    {ParameterId::kWindshieldAngle, "windshield_angle_deg", Quantity::kAngle,
     22.0f, 20.0f, 45.0f, 0.0f, 90.0f},
    {ParameterId::kWheelspinTime, "wheelspin_time_s", Quantity::kTime, 1.0f,
     1.0f, 3.0f, 0.0f, 10.0f},
    {ParameterId::kAvailableShifts, "available_shifts", Quantity::kShiftCount,
     std::int32_t{5}, std::int32_t{1}, std::int32_t{5}, std::int32_t{0},
     std::int32_t{12}},
    {ParameterId::kQuarterMileShifts, "quarter_mile_shifts",
     Quantity::kShiftCount, std::int32_t{2}, std::int32_t{1}, std::int32_t{4},
     std::int32_t{0}, std::int32_t{12}},
}};

// One of the nine, or one of the command line's further parameters.
const Parameter& ParameterOf(ParameterId id);
// The parameter, of all the command line's, whose column is `name`; empty
// for none.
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
