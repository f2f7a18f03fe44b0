/*
 * Gives each column of a sweep's or batch's rows its unit and assembles the /api/v1/ body around
 * the command line's JSON Lines. RowColumnUnit asks ColumnQuantity, which searches the
 * command-line parameters, then the figures, then the request's marks, then, with formulas on, the
 * classic rules' columns. The first name that matches decides the quantity, which UnitOf turns
 * into a symbol for the request's units. RowKeys takes the column order from one row, and RowsBody
 * splices the rows in as raw text, without parsing them again.
 */
#include "server/rows_answer.h"

#include <nlohmann/json.hpp>

#include "formats/json_writer.h"
#include "formats/unit_columns.h"
#include "model/classic_formulas.h"
#include "model/command_line_parameters.h"
#include "model/figures.h"
#include "model/units.h"

namespace quorvel::server {
namespace {

// A classic rule's column: its name, then the figure's own column, in
// the row's units (huntington_quarter_mile_speed_kmh).
std::optional<Quantity> FormulaQuantity(std::string_view name,
                                        UnitSystem units) {
  // The name must be a rule's name followed by '_' and at least one more character. The size check
  // keeps name[rule.name.size()] inside the string.
  for (const ClassicRule& rule : kClassicRules) {
    if (!name.starts_with(rule.name) || name.size() <= rule.name.size() ||
        name[rule.name.size()] != '_') {
      continue;
    }
    const std::string_view figure = name.substr(rule.name.size() + 1);
    for (const Figure& known : kFigures) {
      // Only the quarter-mile time and speed are rule columns; a rule prefix before any other
      // figure's column gives no unit.
      if (known.id != FigureId::kQuarterMileTime &&
          known.id != FigureId::kQuarterMileSpeed) {
        continue;
      }
      if (formats::FigureColumn(known, units) == figure) return known.quantity;
    }
  }
  return std::nullopt;
}

std::optional<Quantity> ColumnQuantity(std::string_view name,
                                       const commands::Arguments& arguments) {
  const UnitSystem units = arguments.units;
  for (const Parameter& parameter : kCommandLineParameters) {
    if (formats::ParameterColumn(parameter, units) == name) {
      return parameter.quantity;
    }
  }
  for (const Figure& figure : kFigures) {
    if (formats::FigureColumn(figure, units) == name) return figure.quantity;
  }
  for (const Mark& mark : arguments.marks) {
    if (mark.timeColumn == name) return Quantity::kTime;
    // The emptiness check keeps a mark with no speed column from matching an empty name as a
    // speed.
    if (!mark.speedColumn.empty() && mark.speedColumn == name) {
      return Quantity::kSpeed;
    }
  }
  // Rule columns are searched only when formulas are on, so without them a name such as
  // rule_quarter_mile_time_s has no unit.
  if (arguments.formulas) return FormulaQuantity(name, units);
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> RowColumnUnit(
    std::string_view name, const commands::Arguments& arguments) {
  const std::optional<Quantity> quantity = ColumnQuantity(name, arguments);
  if (!quantity) return std::nullopt;
  // An empty symbol is still a value: it is written as "", unlike a missing quantity, which
  // RowsBody writes as null.
  return UnitOf(*quantity, arguments.units).symbol;
}

std::vector<std::string> RowKeys(std::string_view firstRow) {
  std::vector<std::string> keys;
  // Parsing with exceptions off turns bad text into a discarded value, which is not an object, so
  // an empty or malformed row gives no keys. ordered_json keeps the keys in the order written.
  const auto row = nlohmann::ordered_json::parse(firstRow, nullptr, false);
  if (!row.is_object()) return keys;
  for (const auto& item : row.items()) keys.push_back(item.key());
  return keys;
}

std::string RowsBody(const commands::Arguments& arguments,
                     std::span<const std::string> columns,
                     std::string_view rows, std::span<const std::string> notes,
                     int exitStatus) {
  std::string out = arguments.units == UnitSystem::kMetric
                        ? "{\"units\":\"metric\","
                        : "{\"units\":\"imperial\",";
  // For a count, the first line of rows is spliced in as the object. If there is no newline, find
  // returns npos and substr takes the whole text. The columns are not written.
  if (arguments.sweep.count) {
    out += "\"count\":";
    out += rows.substr(0, rows.find('\n'));
  } else {
    out += "\"columns\":[";
    bool first = true;
    for (const std::string& name : columns) {
      if (!first) out.push_back(',');
      first = false;
      formats::JsonObject object(out);
      object.String("name", name);
      if (const auto unit = RowColumnUnit(name, arguments)) {
        object.String("unit", *unit);
      } else {
        object.Null("unit");
      }
      object.Close();
    }
    out += "],\"rows\":[";
    first = true;
    // Each line is copied unparsed as one array element. A final newline leaves rows empty, which
    // ends the loop, so no empty element follows the last row.
    while (!rows.empty()) {
      const std::size_t end = rows.find('\n');
      if (!first) out.push_back(',');
      first = false;
      out += rows.substr(0, end);
      rows = end == std::string_view::npos ? "" : rows.substr(end + 1);
    }
    out += "]";
  }
  out += ",\"notes\":[";
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (i > 0) out.push_back(',');
    // Notes are escaped as JSON strings, unlike the rows, which are already JSON.
    formats::AppendJsonString(out, notes[i]);
  }
  out += "],\"exitStatus\":" + std::to_string(exitStatus) + "}\n";
  return out;
}

}  // namespace quorvel::server
