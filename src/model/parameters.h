// The nine parameters of a vehicle in one table: how the dialogue asks for
// each, how the report and the command line name it, its default and the
// values it accepts. Every face of the program reads this table.

#ifndef QUORVEL_MODEL_PARAMETERS_H_
#define QUORVEL_MODEL_PARAMETERS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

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
};
inline constexpr std::size_t kParameterCount = 9;

// A parameter's value: a float for the seven reals, a 32-bit integer for the
// two shift counts.
using ParameterValue = std::variant<float, std::int32_t>;

struct Parameter {
  ParameterId id;
  std::string_view option;       // command-line option, without its "--"
  std::string_view column;       // column of a vehicle file, with its unit
  std::string_view unit;         // for help texts; empty when dimensionless
  std::string_view promptLabel;  // the dialogue's prompt
  std::string_view reportLabel;  // the report's line
  // The dialogue's answer to a value out of range. The quarter-mile shifts
  // are tested only against the available shifts (ShiftPairMessages).
  std::string_view rejection;
  // The default and the accepted values, both limits included, all of the
  // parameter's type. The quarter-mile shifts' upper limit is the highest
  // the available shifts allow; the pair rule narrows it.
  ParameterValue defaultValue;
  ParameterValue lowest;
  ParameterValue highest;

  bool isInteger() const {
    return std::holds_alternative<std::int32_t>(defaultValue);
  }
};

// The nine, in ParameterId order.
std::span<const Parameter, kParameterCount> Parameters();
const Parameter& ParameterOf(ParameterId id);
// The parameter whose option (or column) is `name`; empty for none.
const Parameter* FindParameterByOption(std::string_view name);
const Parameter* FindParameterByColumn(std::string_view name);

ParameterValue GetParameter(const VehicleSpec& vehicle, ParameterId id);
// Precondition: `value` holds the parameter's type.
void SetParameter(VehicleSpec& vehicle, ParameterId id, ParameterValue value);

// True when `value` (of the parameter's type) lies within its limits.
bool InRange(const Parameter& parameter, const ParameterValue& value);

// Every parameter at its default.
VehicleSpec DefaultVehicle();

// The dialogue's two lines when the shift counts do not fit together.
inline constexpr std::string_view kShiftPairMessages[2] = {
    "Available shifts must be larger than quarter shifts",
    "Quarter shifts must be between 1 and available shifts - 1"};

// True when 1 <= quarterMileShifts <= availableShifts - 1.
bool ShiftPairFits(const VehicleSpec& vehicle);

// Why a vehicle is not accepted: the first parameter, in table order, that
// lies outside its limits; or, when all lie within, the quarter-mile shifts
// that do not fit the available shifts (kShiftPair).
struct Violation {
  enum class Kind { kOutOfRange, kShiftPair };
  Kind kind;
  ParameterId parameter;
};
std::optional<Violation> Validate(const VehicleSpec& vehicle);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_PARAMETERS_H_
