/*
 * Writes the classic-rule block: a heading with the time and speed column names, then one
 * BlockLine per rule of kClassicRules, in its order, with the rule's quarter-mile time to three
 * decimals and its speed in the unit system's speed unit.
 */
#include "formats/formula_report.h"

#include "formats/number_style.h"
#include "formats/report_block.h"
#include "model/classic_formulas.h"

namespace quorvel::formats {
namespace {

// The rule's name as a heading shows it: "huntington" as "Huntington".
std::string RuleTitle(const ClassicRule& rule) {
  std::string title(rule.name);
  // Only an ASCII lower-case first letter is raised; an empty name stays empty.
  if (!title.empty() && title[0] >= 'a' && title[0] <= 'z') {
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
  }
  return title;
}

}  // namespace

std::string ClassicFormulasBlock(const VehicleSpec& vehicle, UnitSystem units) {
  const Unit& speed = UnitOf(Quantity::kSpeed, units);
  std::string block = "\n";
  block += BlockLine("Classic rules for the quarter mile:", "time s",
                     SpeedHeading(speed));
  for (const ClassicRule& rule : kClassicRules) {
    const ClassicQuarterMile quarterMile =
        ApplyClassicRule(rule, vehicle.horsepower, vehicle.weightPounds);
    block += BlockLine(RuleTitle(rule), ThreeDecimals(quarterMile.time),
                       FigureText(quarterMile.speed, speed));
  }
  return block;
}

}  // namespace quorvel::formats
