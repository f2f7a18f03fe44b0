/*
 * Resolves a comma-separated --columns list against a row's columns in one pass. Each name is cut
 * at the next comma, placed by PlaceOf and checked against the places already filled. It is then
 * recorded both as an index in `places` and as the row's own spelling in `names`. The first bad
 * name ends the whole choice with its error.
 */
#include "formats/column_choice.h"

#include <algorithm>

#include "values/nearest_name.h"
#include "values/parameter_text.h"

namespace quorvel::formats {
namespace {

// Where the column named `name` (in either system) stands in `columns`,
// the program's own before a copied one; columns.size() when none is named
// so.
std::size_t PlaceOf(std::string_view name, std::span<const RowColumn> columns) {
  const auto named = [&](const RowColumn& column) {
    return column.name == name || column.otherName == name;
  };
  auto found = std::ranges::find_if(columns, [&](const RowColumn& column) {
    return !column.copied && named(column);
  });
  // A copied column answers only when no program column matches; when nothing matches, found is
  // end() and the difference below equals columns.size().
  if (found == columns.end()) found = std::ranges::find_if(columns, named);
  return static_cast<std::size_t>(found - columns.begin());
}

// The error for a name that is none of the row's columns.
std::string UnknownColumn(std::string_view name,
                          std::span<const RowColumn> columns) {
  std::vector<std::string_view> known;
  for (const RowColumn& column : columns) {
    known.push_back(column.name);
    if (column.otherName != column.name) known.push_back(column.otherName);
  }
  std::string message =
      "--columns: " + values::Quoted(name) + " is not a column of these rows";
  const std::vector<std::string_view> nearest =
      values::SuggestedNames(name, known);
  if (!nearest.empty()) return message + "; " + values::DidYouMean(nearest);
  // The fallback list gives only each column's `name`, not its other-system spelling.
  message += "; they are ";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) message += ", ";
    message += columns[i].name;
  }
  return message;
}

}  // namespace

std::expected<ColumnChoice, std::string> ChooseColumns(
    std::string_view list, std::span<const RowColumn> columns) {
  if (list.empty()) return std::unexpected("--columns names no column");
  ColumnChoice choice;
  // A place other than kLeftOut marks a column already chosen, which is how a repeat is caught,
  // even one spelled in the other system.
  choice.places.assign(columns.size(), ColumnChoice::kLeftOut);
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    // This covers ",," and a trailing comma: "status," yields "status" and then an empty rest.
    if (name.empty()) {
      return std::unexpected(
          "--columns has an empty name: give the columns "
          "as a,b,c");
    }
    const std::size_t place = PlaceOf(name, columns);
    if (place == columns.size()) {
      return std::unexpected(UnknownColumn(name, columns));
    }
    if (choice.places[place] != ColumnChoice::kLeftOut) {
      std::string message =
          "--columns names " + values::Quoted(columns[place].name) + " twice";
      if (name != columns[place].name) {
        message += " (" + values::Quoted(name) +
                   " is its name in the other "
                   "system of units)";
      }
      return std::unexpected(message);
    }
    // For "status,weight_lb,name" over name, weight_kg, quarter_mile_time_s, status this gives
    // places {2, 1, kLeftOut, 0} and names {status, weight_kg, name}.
    choice.places[place] = static_cast<std::int32_t>(choice.names.size());
    choice.names.push_back(columns[place].name);
    if (comma == std::string_view::npos) return choice;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace quorvel::formats
