#include "values/frontal_area_text.h"

#include <algorithm>

#include "io/decimal_text.h"
#include "model/frontal_area.h"
#include "model/units.h"
#include "values/parameter_text.h"
#include "values/unit_value.h"

namespace quorvel::values {
namespace {

constexpr std::string_view kReplaces =
    ": it replaces grill, windshield and angle";

// The first of grill, windshield and angle in `given` when the frontal area
// is there too.
const Parameter* PartBesideArea(std::span<const ParameterId> given) {
  const auto part = std::ranges::find_if(given, IsFrontalAreaPart);
  if (part == given.end() ||
      std::ranges::find(given, ParameterId::kFrontalArea) == given.end()) {
    return nullptr;
  }
  return &ParameterOf(*part);
}

// True when `given` is the `computed` area as the program writes it: the
// float itself, or its figure rounded to `decimals` in the unit of either
// system's output (sq ft, or m² with --units metric), read back.
bool IsAreaAsWritten(float given, float computed, int decimals) {
  if (given == computed) return true;
  for (const UnitSystem system : {UnitSystem::kImperial, UnitSystem::kMetric}) {
    const Unit& unit = UnitOf(Quantity::kArea, system);
    std::string text;
    AppendRounded(text, static_cast<double>(computed) * unit.perProgramUnit,
                  decimals);
    const auto written = ReadFloatIn(text, unit);
    if (written && *written == given) return true;
  }
  return false;
}

}  // namespace

std::string FrontalAreaConflict(std::span<const ParameterId> given) {
  const Parameter* part = PartBesideArea(given);
  if (part == nullptr) return {};
  return ParameterName(kFrontalAreaParameter, Naming::kOption) +
         " cannot be given with " + ParameterName(*part, Naming::kOption) +
         std::string(kReplaces);
}

std::expected<VehicleInput, std::string> SettleFrontalArea(
    VehicleInput vehicle, std::span<const ParameterId> given, int decimals) {
  const Parameter* part = PartBesideArea(given);
  if (part == nullptr) return vehicle;
  const float givenArea = *vehicle.spec.frontalArea;
  vehicle.spec.frontalArea.reset();
  const float computed = FrontalArea(vehicle.spec);
  if (IsAreaAsWritten(givenArea, computed, decimals)) return vehicle;
  return std::unexpected(ParameterName(kFrontalAreaParameter, Naming::kColumn) +
                         " " + ValueText(givenArea) + " cannot be given with " +
                         ParameterName(*part, Naming::kColumn) +
                         std::string(kReplaces) +
                         " (a row may hold both only when it is the " +
                         ValueText(computed) + " they give)");
}

}  // namespace quorvel::values
