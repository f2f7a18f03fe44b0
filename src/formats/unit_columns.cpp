#include "formats/unit_columns.h"

#include <array>
#include <string>

#include "model/command_line_parameters.h"

namespace quorvel::formats {

std::string_view FigureColumn(const Figure& figure, UnitSystem units) {
  if (units == UnitSystem::kImperial) return figure.column;
  static const std::array<std::string, kFigureCount> kMetricColumns = [] {
    std::array<std::string, kFigureCount> columns;
    for (const Figure& each : kFigures) {
      columns[static_cast<std::size_t>(each.id)] =
          ColumnInUnit(each.column, UnitOf(each.quantity, UnitSystem::kMetric));
    }
    return columns;
  }();
  return kMetricColumns[static_cast<std::size_t>(figure.id)];
}

std::string_view ParameterColumn(const Parameter& parameter, UnitSystem units) {
  if (units == UnitSystem::kImperial) return parameter.column;
  static const std::array<std::string, kCommandLineParameterCount>
      kMetricColumns = [] {
        std::array<std::string, kCommandLineParameterCount> columns;
        for (const Parameter& each : kCommandLineParameters) {
          columns[static_cast<std::size_t>(each.id)] = ColumnInUnit(
              each.column, UnitOf(each.quantity, UnitSystem::kMetric));
        }
        return columns;
      }();
  return kMetricColumns[static_cast<std::size_t>(parameter.id)];
}

}  // namespace quorvel::formats
