/*
 * Reads the FIGURE of a --target into a figure or a mark and chooses the unit its VALUE is read
 * in. A name is looked up as an imperial figure column, then as a metric one, and only if both
 * fail as a mark. Errors quote the name and list the accepted figures, their metric-only names and
 * the marks' forms.
 */
#include "commands/match_figure_text.h"

#include "commands/figure_names.h"
#include "formats/row_format.h"
#include "formats/unit_columns.h"
#include "model/figures.h"
#include "values/mark_reading.h"
#include "values/mark_text.h"
#include "values/parameter_text.h"

namespace quorvel::commands {
namespace {

// The figure whose metric column (quarter_mile_speed_kmh) is `column`.
const Figure* FindMetricFigure(std::string_view column) {
  // A linear search over kFigures. The first figure whose metric column matches wins, and null
  // means none does.
  for (const Figure& figure : kFigures) {
    if (formats::FigureColumn(figure, UnitSystem::kMetric) == column) {
      return &figure;
    }
  }
  return nullptr;
}

// The matchable figures' metric columns that differ from their imperial
// ones, joined by ", ".
std::string MetricOnlyColumns() {
  std::string list;
  for (const Figure& figure : kFigures) {
    const std::string_view metric =
        formats::FigureColumn(figure, UnitSystem::kMetric);
    // Skips figures that cannot be matched and those whose metric column equals the imperial one,
    // which the imperial list already names.
    if (!figure.matchable || metric == figure.column) continue;
    if (!list.empty()) list.append(", ");
    list.append(metric);
  }
  return list;
}

}  // namespace

const Unit& TargetUnit(std::string_view column, const TargetFigure& figure) {
  // A figure has its own quantity. A mark is a speed when it reads a speed, and a time otherwise.
  const Quantity quantity =
      std::holds_alternative<FigureId>(figure)
          ? FigureOf(std::get<FigureId>(figure)).quantity
          : (std::get<MarkReading>(figure).speed ? Quantity::kSpeed
                                                 : Quantity::kTime);
  const Unit& metric = UnitOf(quantity, UnitSystem::kMetric);
  const std::string_view program = TargetColumn(figure);
  // The metric unit applies only to a column that differs from the program's and is the program's
  // column in metric. A column that is the same in both systems reads in imperial.
  if (column != program && column == ColumnInUnit(program, metric)) {
    return metric;
  }
  return UnitOf(quantity, UnitSystem::kImperial);
}

std::expected<TargetFigure, std::string> ReadTargetFigure(
    std::string_view column) {
  const Figure* figure = FindFigureByColumn(column);
  if (figure == nullptr) figure = FindMetricFigure(column);
  // A figure found by name that cannot be matched falls through to the generic error, never to the
  // mark reader.
  if (figure != nullptr && figure->matchable) return figure->id;
  if (figure == nullptr) {
    auto mark = values::ReadMarkReading(column);
    if (mark && IsMatchable(*mark)) return *mark;
    if (mark) {
      return std::unexpected(
          values::Quoted(column) +
          " is a time between two speeds, which is not matched (as " +
          std::string(FigureOf(FigureId::kSixtyToEighty).column) +
          " is not): give a time from the start, a distance's time or its "
          "speed");
    }
    // A name starting with a digit is taken for a malformed mark and gets the mark reader's own
    // reason. Other names get the generic message.
    if (!column.empty() && column.front() >= '0' && column.front() <= '9') {
      return std::unexpected(mark.error());
    }
  }
  return std::unexpected(
      values::Quoted(column) + " is not a figure to match" +
      FigureSuggestion(column, formats::FigureChoice::kMatchable) +
      " (accepted: " +
      formats::FigureColumnList(formats::FigureChoice::kMatchable) +
      ", or by their metric names " + MetricOnlyColumns() +
      "; or a mark, for its time, or a mark's time_to_ or speed_at_ column; "
      "marks are " +
      std::string(values::kMarkForms) + ")");
}

}  // namespace quorvel::commands
