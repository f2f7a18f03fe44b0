/*
 * Adds metric units to a request's bare JSON numbers. WriteNumbersUnits looks for "units":
 * "metric", then asks NumberUnit for each number member's unit. NumberUnit finds the vehicle
 * option's quantity, or a spec sheet key, and passes its unit through InputUnit.
 */
#include "server/number_units.h"

#include <algorithm>

#include "model/command_line_parameters.h"
#include "values/vehicle_options.h"

namespace quorvel::server {

std::string_view InputUnit(const Unit& unit) {
  // A unit that is the program's own (factor exactly 1.0) gets no suffix, so its number is read
  // unchanged.
  if (unit.perProgramUnit == 1.0) return {};
  switch (unit.quantity) {
    case Quantity::kArea:
      return "m2";
    case Quantity::kDensity:
      return "kg/m3";
    default:
      return unit.symbol;
  }
}

std::string_view NumberUnit(std::string_view key, UnitSystem system) {
  if (system == UnitSystem::kImperial) return {};
  for (const Parameter& parameter : kCommandLineParameters) {
    if (values::OptionName(parameter.id) == key) {
      return InputUnit(UnitOf(parameter.quantity, system));
    }
  }
  // A spec sheet's lengths are in inches, metric ones in millimetres as
  // data sheets give them; its weights are weights.
  if (key == "width" || key == "height") return "mm";
  if (key == "curb-weight" || key == "load") {
    return InputUnit(UnitOf(Quantity::kMass, system));
  }
  return {};
}

void WriteNumbersUnits(std::vector<Member>& members) {
  const bool metric = std::ranges::any_of(members, [](const Member& member) {
    return member.key == "units" && member.kind == Member::Kind::kText &&
           member.text == "metric";
  });
  // Imperial or absent units leave every number in the program's unit; under metric a text "1540"
  // given to a weight becomes "1540 kg".
  if (!metric) return;
  for (Member& member : members) {
    if (!member.number) continue;
    const std::string_view unit = NumberUnit(member.key, UnitSystem::kMetric);
    if (unit.empty()) continue;
    member.text += ' ';
    member.text += unit;
  }
}

}  // namespace quorvel::server
