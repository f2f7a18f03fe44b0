#include "commands/figure_names.h"

#include <vector>

#include "formats/unit_columns.h"
#include "model/figures.h"
#include "values/nearest_name.h"

namespace quorvel::commands {

std::string FigureSuggestion(std::string_view given,
                             formats::FigureChoice choice, UnitSystem units) {
  std::vector<std::string_view> columns;
  for (const Figure& figure : kFigures) {
    if (choice == formats::FigureChoice::kMatchable && !figure.matchable) {
      continue;
    }
    columns.push_back(formats::FigureColumn(figure, units));
    // A name of the other system, too far in letters from its name in
    // `units` to be taken for a slip of it, is still that figure.
    const UnitSystem other = units == UnitSystem::kMetric
                                 ? UnitSystem::kImperial
                                 : UnitSystem::kMetric;
    if (given == formats::FigureColumn(figure, other) &&
        given != columns.back()) {
      return "; " + values::DidYouMean(std::vector{columns.back()});
    }
  }
  const std::string question =
      values::DidYouMean(values::SuggestedNames(given, columns));
  return question.empty() ? question : "; " + question;
}

}  // namespace quorvel::commands
