#include "formats/formula_report.h"

#include <cstdio>

#include "io/decimal_text.h"
#include "model/classic_formulas.h"

namespace quorvel::formats {
namespace {

// The rule's name as a heading shows it: "huntington" as "Huntington".
std::string RuleTitle(const ClassicRule& rule) {
  std::string title(rule.name);
  if (!title.empty() && title[0] >= 'a' && title[0] <= 'z') {
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
  }
  return title;
}

// A line of the block: the label in 36 columns, then the time and the
// speed right-aligned under their headings.
std::string Line(std::string_view label, std::string_view time,
                 std::string_view speed) {
  char line[96];
  std::snprintf(line, sizeof line, "  %-36.36s%10.10s%12.12s\n",
                std::string(label).c_str(), std::string(time).c_str(),
                std::string(speed).c_str());
  return line;
}

// The float's exact value rounded to three decimals, as the report prints
// its figures.
std::string ThreeDecimals(float value) { return FixedText(value, 3); }

}  // namespace

std::string ClassicFormulasBlock(const VehicleSpec& vehicle) {
  std::string block = "\n";
  block += Line("Classic rules for the quarter mile:", "time s", "speed mph");
  for (const ClassicRule& rule : kClassicRules) {
    const ClassicQuarterMile quarterMile =
        ApplyClassicRule(rule, vehicle.horsepower, vehicle.weightPounds);
    block += Line(RuleTitle(rule), ThreeDecimals(quarterMile.time),
                  ThreeDecimals(quarterMile.speed));
  }
  return block;
}

}  // namespace quorvel::formats
