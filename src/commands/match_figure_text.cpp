#include "commands/match_figure_text.h"

#include "commands/figure_names.h"
#include "formats/row_format.h"
#include "model/figures.h"
#include "values/mark_reading.h"
#include "values/mark_text.h"
#include "values/parameter_text.h"

namespace quorvel::commands {

std::expected<TargetFigure, std::string> ReadTargetFigure(
    std::string_view column) {
  const Figure* figure = FindFigureByColumn(column);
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
    if (!column.empty() && column.front() >= '0' && column.front() <= '9') {
      return std::unexpected(mark.error());
    }
  }
  return std::unexpected(
      values::Quoted(column) + " is not a figure to match" +
      FigureSuggestion(column, formats::FigureChoice::kMatchable) +
      " (accepted: " +
      formats::FigureColumnList(formats::FigureChoice::kMatchable) +
      "; or a mark, for its time, or a mark's time_to_ or speed_at_ column; "
      "marks are " +
      std::string(values::kMarkForms) + ")");
}

}  // namespace quorvel::commands
