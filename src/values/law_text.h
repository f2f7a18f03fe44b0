// The law of motion an estimate follows (--law, batch's column law) and
// the value only the road law reads (--rolling-resistance), as typed,
// turned into the vehicle's fixed values. The road law's air is sea-level
// standard air unless a density is given; the classic law keeps its own
// default.

#ifndef QUORVEL_VALUES_LAW_TEXT_H_
#define QUORVEL_VALUES_LAW_TEXT_H_

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "model/vehicle.h"
#include "values/parameter_text.h"

namespace quorvel::values {

// The laws' names, as --law and the column law take them.
inline constexpr std::string_view kClassicLawName = "classic";
inline constexpr std::string_view kRoadLawName = "road";

// The name of `law`.
std::string_view LawName(Law law);

// The accepted rolling resistance coefficients.
inline constexpr float kLowestRollingResistance = 0.0f;
inline constexpr float kHighestRollingResistance = 0.1f;

struct LawTexts {
  std::optional<std::string> law;                // classic or road
  std::optional<std::string> rollingResistance;  // a number
  // The weather (model/weather.h), each a number with its unit after it or
  // in the imperial unit: altitude 1000m or 3300 (ft), temperature 25C or
  // 77 (F), pressure 99kPa, 990hPa, 990mbar or 29.2 (inHg), humidity 40
  // (percent, or 40%).
  std::optional<std::string> altitude;
  std::optional<std::string> temperature;
  std::optional<std::string> pressure;
  std::optional<std::string> humidity;

  bool weather() const {
    return altitude || temperature || pressure || humidity;
  }
};

// `fixed` under the law and rolling resistance of `texts` (those not given
// keep theirs); under the road law, standard air (kStandardAirDensity)
// unless `densityGiven`. A rolling resistance is refused under the classic
// law, which has none. The weather, when any of it is given, sets the air
// density (model/weather.h) under either law, and under the road law the
// power's correction; it is refused with `densityGiven`. Temperatures
// convert with an offset, which the unit table's factors cannot say: they
// are read here, not by the table. Errors name the option (--law) or the
// column (law) by `naming`, and the value.
[[nodiscard]] std::expected<FixedValues, std::string> ApplyLaw(
    FixedValues fixed, const LawTexts& texts, bool densityGiven, Naming naming);

}  // namespace quorvel::values

#endif  // QUORVEL_VALUES_LAW_TEXT_H_
