/*
 * Reads the law, rolling-resistance and weather texts into a vehicle's fixed values. ApplyLaw
 * settles the law first, from the text or from the value already in `fixed`, because both the
 * rolling-resistance check and the power correction depend on it. Each weather text goes through
 * ReadWeather with its quantity's unit table, and AirOf turns the result into density and power
 * correction. Without weather, the road law gets standard air unless a density was given.
 */
#include "values/law_text.h"

#include <span>

#include "model/road_law.h"
#include "model/weather.h"
#include "values/number_text.h"

namespace quorvel::values {
namespace {

// The same spelling is used under both namings; only the prefix differs, "--" for an option and
// "column " for a column.
std::string NameOf(std::string_view name, Naming naming) {
  return naming == Naming::kOption ? "--" + std::string(name)
                                   : "column " + std::string(name);
}

// A unit a weather value may be written in: its spelling, and the value in
// the model's unit of a number in it (value * scale + offset).
struct WeatherUnit {
  // An empty spelling matches a bare number, which is read in feet, degrees F or inHg, or as a
  // percentage for humidity.
  std::string_view spelling;  // "" for the imperial unit a plain number is
  double scale;
  double offset;
};

constexpr double kFeetInMetres = 0.3048;
// Altitude is in metres: 4900 or 4900ft gives 4900 * 0.3048 = 1493.52 m, inside the -500 to 6000
// allowed.
constexpr WeatherUnit kAltitudeUnits[] = {
    {"", kFeetInMetres, 0.0}, {"ft", kFeetInMetres, 0.0}, {"m", 1.0, 0.0}};
// Kelvin: a Fahrenheit degree is 5/9 of a kelvin, from 459.67 F below 0.
constexpr WeatherUnit kTemperatureUnits[] = {
    {"", 5.0 / 9.0, 459.67 * 5.0 / 9.0},
    {"F", 5.0 / 9.0, 459.67 * 5.0 / 9.0},
    {"C", 1.0, 273.15}};
// Pressure is in pascals: kPa scales by 1000, and hPa and mbar both scale by 100, so 990hPa is
// 99000 Pa.
constexpr WeatherUnit kPressureUnits[] = {{"", 3386.389, 0.0},
                                          {"inHg", 3386.389, 0.0},
                                          {"kPa", 1000.0, 0.0},
                                          {"hPa", 100.0, 0.0},
                                          {"mbar", 100.0, 0.0}};
// Humidity is a fraction: 40 or 40% becomes 0.4, checked against 0 to 1.
constexpr WeatherUnit kHumidityUnits[] = {{"", 0.01, 0.0}, {"%", 0.01, 0.0}};

// `text` read in one of `units`, in the model's unit, within [low, high]
// of it; an error names the option and says `accepted`.
std::expected<double, std::string> ReadWeather(
    std::string_view name, const std::string& text,
    std::span<const WeatherUnit> units, double low, double high,
    std::string_view accepted, Naming naming) {
  // The number is everything up to the last digit or dot, and the unit is the rest, so 29.92inHg
  // splits into 29.92 and inHg. With no digit or dot, find_last_of gives npos and npos + 1 wraps
  // to 0, so the number is empty and the whole text is the unit.
  const std::size_t end = text.find_last_of("0123456789.") + 1;
  const std::string_view number = std::string_view(text).substr(0, end);
  const std::string_view unit = std::string_view(text).substr(end);
  const auto value = ReadFloat(number);
  // A value is accepted only with a listed spelling and only if its conversion lands in [low,
  // high]. An unreadable number, an unknown unit and an out-of-range result all reach the same
  // message, which lists the accepted forms rather than the cause.
  for (const WeatherUnit& known : units) {
    if (!value || known.spelling != unit) continue;
    const double converted = *value * known.scale + known.offset;
    if (converted >= low && converted <= high) return converted;
  }
  return std::unexpected(NameOf(name, naming) + " " + Quoted(text) +
                         " is not " + std::string(accepted));
}

// The weather of `texts`, each value read and checked.
std::expected<Weather, std::string> ReadWeatherTexts(const LawTexts& texts,
                                                     Naming naming) {
  // Only the values given replace those of a default-constructed Weather. The first bad value
  // returns its error, so later values go unchecked.
  Weather weather;
  if (texts.altitude) {
    auto value =
        ReadWeather("altitude", *texts.altitude, kAltitudeUnits, -500.0, 6000.0,
                    "an altitude from -500 to 6000 m (-1640 to "
                    "19685 ft): 1500m, 4900ft, 4900",
                    naming);
    if (!value) return std::unexpected(value.error());
    weather.altitudeMetres = *value;
  }
  if (texts.temperature) {
    // Temperature is in kelvin: a bare 77 is (77 + 459.67) * 5/9 = 298.15 K, as is 25C at 25 +
    // 273.15. The bounds 233.15 and 333.15 are -40 C and 60 C.
    auto value = ReadWeather("temperature", *texts.temperature,
                             kTemperatureUnits, 233.15, 333.15,
                             "a temperature from -40 to 60 C (-40 to 140 F): "
                             "25C, 77F, 77",
                             naming);
    if (!value) return std::unexpected(value.error());
    weather.temperatureKelvin = *value;
  }
  if (texts.pressure) {
    auto value = ReadWeather("pressure", *texts.pressure, kPressureUnits,
                             50000.0, 110000.0,
                             "a pressure from 50 to 110 kPa: 99kPa, 990hPa, "
                             "990mbar, 29.92inHg, 29.92",
                             naming);
    if (!value) return std::unexpected(value.error());
    weather.pressurePascals = *value;
  }
  if (texts.humidity) {
    auto value =
        ReadWeather("humidity", *texts.humidity, kHumidityUnits, 0.0, 1.0,
                    "a relative humidity from 0 to 100 (%)", naming);
    if (!value) return std::unexpected(value.error());
    weather.humidity = *value;
  }
  return weather;
}

}  // namespace

// Any law other than kRoad is named classic.
std::string_view LawName(Law law) {
  return law == Law::kRoad ? kRoadLawName : kClassicLawName;
}

std::expected<FixedValues, std::string> ApplyLaw(FixedValues fixed,
                                                 const LawTexts& texts,
                                                 bool densityGiven,
                                                 Naming naming) {
  // The law is read before the rolling resistance, whose check uses fixed.law. With no law text,
  // that check uses the law `fixed` came with.
  if (texts.law) {
    if (*texts.law == kRoadLawName) {
      fixed.law = Law::kRoad;
    } else if (*texts.law == kClassicLawName) {
      fixed.law = Law::kClassic;
    } else {
      return std::unexpected(NameOf("law", naming) + " " + Quoted(*texts.law) +
                             " is not one of classic, road");
    }
  }
  if (texts.rollingResistance) {
    const std::string name = NameOf("rolling-resistance", naming);
    // A rolling resistance is refused under the classic law before its number is read, so the law
    // message comes first even for a bad number.
    if (fixed.law != Law::kRoad) {
      return std::unexpected(name +
                             " is the road law's: the classic law has no "
                             "rolling resistance (add --law road)");
    }
    const auto value = ReadFloat(*texts.rollingResistance);
    // The negated conjunction refuses any value that fails either comparison, NaN included, as
    // well as values outside 0 to 0.1.
    if (!value || !(*value >= kLowestRollingResistance &&
                    *value <= kHighestRollingResistance)) {
      return std::unexpected(name + " " + Quoted(*texts.rollingResistance) +
                             " is not a number from 0 to 0.1");
    }
    fixed.rollingResistance = *value;
  }
  if (texts.weather()) {
    // This conflict is checked before any weather value is read, so a malformed weather value
    // given alongside a density reports the conflict.
    if (densityGiven) {
      return std::unexpected(
          "the weather (--altitude, --temperature, --pressure, --humidity) "
          "gives the air density: not with " +
          NameOf("air-density", naming));
    }
    const auto weather = ReadWeatherTexts(texts, naming);
    if (!weather) return std::unexpected(weather.error());
    // Under the classic law only the density factor changes; the power correction is set only
    // under the road law.
    const Air air = AirOf(*weather);
    fixed.airDensityFactor = static_cast<float>(
        air.density / kKilogramsPerCubicMetrePerSlugPerCubicFoot);
    if (fixed.law == Law::kRoad) {
      fixed.powerCorrection = static_cast<float>(air.powerCorrection);
    }
    // Returning here skips the standard-air default below, so the weather's density holds under
    // the road law.
    return fixed;
  }
  // Reached only without weather: the road law falls back to kStandardAirDensity unless a density
  // was given, and the classic law keeps the factor it came with.
  if (fixed.law == Law::kRoad && !densityGiven) {
    fixed.airDensityFactor = kStandardAirDensity;
  }
  return fixed;
}

}  // namespace quorvel::values
