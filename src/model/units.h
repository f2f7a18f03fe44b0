// What each value of the program measures, and the unit it is given and
// printed in: the one place that knows that a weight is in "lb", a speed in
// "mph" and an area in "sq ft". Parameters and figures name a quantity; help
// texts, output columns and chart axes take the unit's texts from here, so
// a second system of units is added here and nowhere else.

#ifndef QUORVEL_MODEL_UNITS_H_
#define QUORVEL_MODEL_UNITS_H_

#include <array>
#include <cstddef>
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
};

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

inline constexpr const Unit& UnitOf(Quantity quantity) {
  return kUnits[static_cast<std::size_t>(quantity)];
}

// True when `column` is named with its quantity's unit: "weight_lb" for a
// mass, "horsepower" for a power (whose unit the name says in words).
constexpr bool NamedWithUnit(std::string_view column, Quantity quantity) {
  return column.ends_with(UnitOf(quantity).columnSuffix);
}

}  // namespace quorvel

#endif  // QUORVEL_MODEL_UNITS_H_
