// What each value of the program measures, and the units it is given and
// printed in: the one place that knows that a weight is in "lb", a speed in
// "mph" and an area in "sq ft", and how many kilograms, km/h or square
// metres each of them is. Parameters and figures name a quantity; help
// texts, output columns, chart axes and the readers of values with a unit
// take the unit's texts and sizes from here.

#ifndef QUORVEL_MODEL_UNITS_H_
#define QUORVEL_MODEL_UNITS_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

enum class Quantity : std::size_t {
  kPower,
  kDragCoefficient,
  kMass,
  kArea,
  kAngle,
  kTime,
  kShiftCount,
  kSpeed,
  kDistance,
  kForce,
  kPercentage,
  kDensity,
};
inline constexpr std::size_t kQuantityCount = 12;

struct Unit {
  Quantity quantity;
  // As help texts and chart axes print it; empty for a plain number.
  std::string_view symbol;
  // What an output column's name ends with ("_sqft"); empty for none.
  std::string_view columnSuffix;
  // The quantity in words, for a chart panel that holds several figures of
  // this unit.
  std::string_view quantityName;
  // The size of the program's unit of the quantity in this unit, exactly:
  // one program unit is perProgramNumerator / perProgramDenominator of this
  // unit, both exact decimal texts (1 lb is "0.45359237" / "1" kg). Every
  // factor is a ratio of exact decimals because the units are defined by
  // exact ones: 1 ft = 0.3048 m, 1 lb = 0.45359237 kg, g = 9.80665 m/s^2.
  std::string_view perProgramNumerator = "1";
  std::string_view perProgramDenominator = "1";
  // The same ratio as the nearest double, for output converted in double.
  double perProgramUnit = 1.0;
};

// The systems of units output can be written in.
enum class UnitSystem { kImperial, kMetric };

// The program's units, in Quantity order: the units the dialogue asks in,
// the model computes in and the command line reads and writes.
inline constexpr std::array<Unit, kQuantityCount> kUnits = {{
    {Quantity::kPower, "hp", "", "power"},
    {Quantity::kDragCoefficient, "", "", "drag coefficient"},
    {Quantity::kMass, "lb", "_lb", "weight"},
    {Quantity::kArea, "sq ft", "_sqft", "area"},
    {Quantity::kAngle, "degrees", "_deg", "angle"},
    {Quantity::kTime, "s", "_s", "time"},
    {Quantity::kShiftCount, "shifts", "", "shifts"},
    {Quantity::kSpeed, "mph", "_mph", "speed"},
    {Quantity::kDistance, "ft", "_ft", "distance"},
    {Quantity::kForce, "lb", "_lb", "force"},
    {Quantity::kPercentage, "%", "_pct", "percentage"},
    {Quantity::kDensity, "slug/cu ft", "_slug_ft3", "density"},
}};

// The exact sizes behind the metric units.
namespace units_internal {
// The pound-force in newtons: 0.45359237 kg times g = 9.80665 m/s^2.
inline constexpr std::string_view kPoundForceInNewtons = "4.4482216152605";
// The mechanical horsepower, 550 ft lbf/s, in kilowatts.
inline constexpr std::string_view kHorsepowerInKilowatts =
    "0.74569987158227022";
// The slug per cubic foot in kg/m^3 is the pound-force over ft^4 (a slug is
// 1 lbf s^2/ft): 4.4482216152605 / 0.3048^4.
inline constexpr std::string_view kFootToTheFourth = "0.0086309748412416";
}  // namespace units_internal

// The metric system, in Quantity order: what --units metric writes.
inline constexpr std::array<Unit, kQuantityCount> kMetricUnits = {{
    {Quantity::kPower, "kW", "_kw", "power",
     units_internal::kHorsepowerInKilowatts, "1", 0.7456998715822702},
    {Quantity::kDragCoefficient, "", "", "drag coefficient"},
    {Quantity::kMass, "kg", "_kg", "weight", "0.45359237", "1", 0.45359237},
    {Quantity::kArea, "m\xC2\xB2", "_m2", "area", "0.09290304", "1",
     0.09290304},
    {Quantity::kAngle, "degrees", "_deg", "angle"},
    {Quantity::kTime, "s", "_s", "time"},
    {Quantity::kShiftCount, "shifts", "", "shifts"},
    {Quantity::kSpeed, "km/h", "_kmh", "speed", "1.609344", "1", 1.609344},
    {Quantity::kDistance, "m", "_m", "distance", "0.3048", "1", 0.3048},
    {Quantity::kForce, "N", "_n", "force", units_internal::kPoundForceInNewtons,
     "1", 4.4482216152605},
    {Quantity::kPercentage, "%", "_pct", "percentage"},
    {Quantity::kDensity, "kg/m\xC2\xB3", "_kg_m3", "density",
     units_internal::kPoundForceInNewtons, units_internal::kFootToTheFourth,
     515.3788183931962},
}};

// Metric horsepower, which the command line reads but does not write: 1 PS
// is 735.49875 W, so 1 hp is 745.69987158227022 / 735.49875 PS.
inline constexpr Unit kMetricHorsepower = {
    Quantity::kPower,     "PS",        "_ps",         "power",
    "745.69987158227022", "735.49875", 1.013869665424};

inline constexpr const Unit& UnitOf(Quantity quantity) {
  return kUnits[static_cast<std::size_t>(quantity)];
}

// True when `unit` has the size of the program's unit of its quantity (the
// program's own, or the second, the degree, a metric unit of a quantity
// whose size both systems share), so that the model's float is the value
// in it. The tables write that size "1" / "1".
constexpr bool HasProgramSize(const Unit& unit) {
  return unit.perProgramNumerator == "1" && unit.perProgramDenominator == "1";
}

// The unit `system` writes `quantity` in.
inline constexpr const Unit& UnitOf(Quantity quantity, UnitSystem system) {
  const std::size_t index = static_cast<std::size_t>(quantity);
  return system == UnitSystem::kMetric ? kMetricUnits[index] : kUnits[index];
}

// `column`, a column of `quantity` named with the program's unit, renamed
// for `unit`: "weight_lb" in kg is "weight_kg", "top_speed_mph" in km/h is
// "top_speed_kmh", and "horsepower", whose name says its unit in words, is
// "power_kw" in kW and "power_ps" in PS. A column of the program's unit, or
// of a quantity with one unit only, is returned as it is.
std::string ColumnInUnit(std::string_view column, const Unit& unit);

// True when `column` is named with its quantity's unit: "weight_lb" for a
// mass, "horsepower" for a power (whose unit the name says in words).
constexpr bool NamedWithUnit(std::string_view column, Quantity quantity) {
  return column.ends_with(UnitOf(quantity).columnSuffix);
}

}  // namespace quorvel

#endif  // QUORVEL_MODEL_UNITS_H_
