/*
 * Builds match's opening line by turning each solved value into a driver's words and each target
 * figure into the text the report prints for it, then joining them with "and". MatchSummary drives
 * it: ValueWords handles the solved values, and each figure goes either to MarkWords, which finds
 * the mark's slot in the estimate through MarkIndex, or to FigureWords. Both print their numbers
 * through PrintedIn, so the line's digits agree with the report's. The mark slots rely on the
 * estimate having been built with the figures' distinct marks in the order they first come.
 */
#include "commands/match_summary.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "io/decimal_text.h"
#include "model/match_figure.h"

namespace quorvel::commands {
namespace {

// Fixed-point text with `decimals` places, rounded as printf rounds: Rounded(339.6, 0) gives "340"
// and Rounded(0.3149, 3) gives "0.315".
std::string Rounded(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The value in the unit of `quantity` in `units`, with its symbol.
std::string InUnit(float value, Quantity quantity, UnitSystem units) {
  // Converts from the program's unit by the unit's factor and rounds to a whole number, so power
  // and mass always read as whole units in either system.
  const Unit& unit = UnitOf(quantity, units);
  return Rounded(static_cast<double>(value) * unit.perProgramUnit, 0) + " " +
         std::string(unit.symbol);
}

// A parameter with no case of its own prints as a bare number with three decimals and no words.
std::string ValueWords(const SolvedValue& solved, UnitSystem units) {
  switch (solved.parameter) {
    case ParameterId::kHorsepower:
      return InUnit(solved.value, Quantity::kPower, units);
    case ParameterId::kWeight:
      return InUnit(solved.value, Quantity::kMass, units);
    case ParameterId::kDragCoefficient:
      return "a drag coefficient of " + Rounded(solved.value, 3);
    case ParameterId::kDrivetrainEfficiency:
      return "a drivetrain efficiency of " + Rounded(solved.value, 0) + " %";
    case ParameterId::kShiftTime:
      return Rounded(solved.value, 2) + " s a shift";
    case ParameterId::kWheelspinTime:
      return Rounded(solved.value, 2) + " s of wheelspin";
    default:
      return Rounded(solved.value, 3);
  }
}

// A figure of `quantity` as the report in `units` prints it: a speed in
// km/h as the metric report converts it; empty for no value.
std::optional<std::string> PrintedIn(std::optional<float> value,
                                     Quantity quantity, UnitSystem units) {
  if (!value) return std::nullopt;
  const Unit& unit = UnitOf(quantity, units);
  // Only a metric speed is converted here and printed with three decimals. Every other figure, an
  // imperial speed included, goes through PrintedThousandths and is written back with three
  // decimals, and it reads as missing when PrintedThousandths gives nothing.
  if (quantity == Quantity::kSpeed && units == UnitSystem::kMetric) {
    return FixedText(static_cast<double>(*value) * unit.perProgramUnit, 3);
  }
  const std::optional<std::int64_t> thousandths = PrintedThousandths(*value);
  if (!thousandths) return std::nullopt;
  return ScaledText(*thousandths, 3);
}

// The figure as the report prints it, empty when the run does not have it.
std::optional<std::string> Printed(const Estimate& estimate, FigureId figure,
                                   UnitSystem units) {
  return PrintedIn(FigureValue(estimate, figure), FigureOf(figure).quantity,
                   units);
}

// " mph", " km/h".
std::string SpeedSymbol(UnitSystem units) {
  // Appended rather than " " + ..., which g++ 12 warns of wrongly
  // (-Wrestrict).
  std::string symbol = " ";
  symbol += UnitOf(Quantity::kSpeed, units).symbol;
  return symbol;
}

// The place of figures[at]'s mark among the estimate's marks: one per
// distinct mark, in the order they first come.
std::size_t MarkIndex(std::span<const TargetFigure> figures, std::size_t at) {
  // Marks met before `at`, each kept once by its time column, so a mark given for both its time
  // and its speed shares one slot. Example: for figures [A time, quarter-mile time, B speed, A
  // speed], position 3 gives index 0. Position 2 gives index 1, because B is not found yet and the
  // end's distance from the start equals the count of distinct earlier marks.
  std::vector<std::string_view> seen;
  const auto column = [&](std::size_t i) {
    return std::string_view(std::get<MarkReading>(figures[i]).mark.timeColumn);
  };
  for (std::size_t i = 0; i < at; ++i) {
    if (!std::holds_alternative<MarkReading>(figures[i])) continue;
    if (std::ranges::find(seen, column(i)) == seen.end()) {
      seen.push_back(column(i));
    }
  }
  const auto earlier = std::ranges::find(seen, column(at));
  return static_cast<std::size_t>(earlier - seen.begin());
}

std::string MarkWords(const Estimate& estimate, const MarkReading& reading,
                      std::size_t index, UnitSystem units) {
  const std::string& label = reading.mark.label;
  std::optional<float> value;
  // When the estimate has no figures the value stays empty, and the words say the mark has no time
  // or no speed.
  if (estimate.figures) {
    // `index` comes from MarkIndex, so this relies on the estimate's marks following the order in
    // which the figures first name them.
    const MarkFigures& figures = estimate.figures->marks[index];
    value = reading.speed ? figures.speed : figures.time;
  }
  const std::optional<std::string> printed = PrintedIn(
      value, reading.speed ? Quantity::kSpeed : Quantity::kTime, units);
  if (!printed) {
    return reading.speed ? "no speed at " + label : "no " + label + " time";
  }
  return reading.speed ? *printed + SpeedSymbol(units) + " at " + label
                       : label + " in " + *printed + " s";
}

std::string FigureWords(const Estimate& estimate, FigureId figure,
                        UnitSystem units) {
  struct Words {
    std::string before;
    std::string after;
    std::string missing;
  };
  // The fallback: a figure that is neither a speed mark nor one of the switch's cases prints as
  // its bare number, or as "no such figure" when the run lacks it.
  Words words{"", "", "no such figure"};
  const Figure& entry = FigureOf(figure);
  // A standard speed mark's time is named by its whole-mph speed, e.g. a mark of 100 reads "0-100
  // mph in 9.800 s" or "no 0-100 mph time".
  if (entry.event && IsSpeedMarkEvent(*entry.event)) {
    // The time to a standard speed mark, named by its speed.
    const std::string speed =
        "0-" + std::to_string(SpeedMarkOf(*entry.event).mph) + " mph";
    words = {speed + " in ", " s", "no " + speed + " time"};
  }
  switch (figure) {
    case FigureId::kQuarterMileTime:
      words = {"the quarter mile in ", " s", "no quarter-mile time"};
      break;
    case FigureId::kQuarterMileSpeed:
      words = {"", SpeedSymbol(units) + " at the quarter mile",
               "no quarter-mile speed"};
      break;
    case FigureId::kTopSpeed:
      words = {"a top speed of ", SpeedSymbol(units), "no top speed"};
      break;
    default:
      break;
  }
  const std::optional<std::string> printed = Printed(estimate, figure, units);
  if (!printed) return words.missing;
  return words.before + *printed + words.after;
}

}  // namespace

std::string MatchSummary(std::span<const SolvedValue> solved,
                         std::span<const TargetFigure> figures,
                         const Estimate& estimate, UnitSystem units) {
  std::string line = "about ";
  for (std::size_t i = 0; i < solved.size(); ++i) {
    if (i > 0) line += " and ";
    line += ValueWords(solved[i], units);
  }
  // The verb agrees with the number of solved values: one value "gives", two "give".
  line += solved.size() == 1 ? " gives " : " give ";
  // True only when `figure` was given as a plain figure rather than as a mark.
  const auto has = [&](FigureId figure) {
    return std::ranges::any_of(figures, [&](const TargetFigure& given) {
      const FigureId* id = std::get_if<FigureId>(&given);
      return id != nullptr && *id == figure;
    });
  };
  const std::optional<std::string> time =
      Printed(estimate, FigureId::kQuarterMileTime, units);
  const std::optional<std::string> speed =
      Printed(estimate, FigureId::kQuarterMileSpeed, units);
  // The joined form needs exactly these two figures and both printed values. If either value is
  // missing, the loop below runs instead and the missing one reads "no quarter-mile time" or "no
  // quarter-mile speed".
  if (figures.size() == 2 && has(FigureId::kQuarterMileTime) &&
      has(FigureId::kQuarterMileSpeed) && time && speed) {
    return line + *time + " s at " + *speed + SpeedSymbol(units);
  }
  for (std::size_t i = 0; i < figures.size(); ++i) {
    if (i > 0) line += " and ";
    if (const auto* reading = std::get_if<MarkReading>(&figures[i])) {
      line += MarkWords(estimate, *reading, MarkIndex(figures, i), units);
    } else {
      line += FigureWords(estimate, std::get<FigureId>(figures[i]), units);
    }
  }
  return line;
}

}  // namespace quorvel::commands
