#include "formats/unit_columns.h"

#include <array>
#include <string>

#include "model/command_line_parameters.h"

namespace quorvel::formats {

namespace {

// The figure's metric column. The times to the report's speed marks are
// measured at 60, 80 and 100 mph in either system; where every speed is
// km/h, their columns say the mph before the seconds (zero_to_sixty_mph_s),
// so that none is read as a time to 60 or 100 km/h. The words stay as the
// imperial column has them: a mark's columns spell their speeds in digits
// (time_to_60_mph_s), and a name in words cannot be one of them.
std::string MetricFigureColumn(const Figure& figure) {
  if (figure.quantity == Quantity::kTime && figure.mark) {
    std::string_view stem = figure.column;
    stem.remove_suffix(std::string_view("_s").size());
    return std::string(stem) + "_mph_s";
  }
  return ColumnInUnit(figure.column,
                      UnitOf(figure.quantity, UnitSystem::kMetric));
}

}  // namespace

std::string_view FigureColumn(const Figure& figure, UnitSystem units) {
  if (units == UnitSystem::kImperial) return figure.column;
  static const std::array<std::string, kFigureCount> kMetricColumns = [] {
    std::array<std::string, kFigureCount> columns;
    for (const Figure& each : kFigures) {
      columns[static_cast<std::size_t>(each.id)] = MetricFigureColumn(each);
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
