// The columns --columns chooses from a row: the names given, resolved once
// per run to where each column stands in the row, so that a row written by
// the million only looks its cells' places up.

#ifndef QUORVEL_FORMATS_COLUMN_CHOICE_H_
#define QUORVEL_FORMATS_COLUMN_CHOICE_H_

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::formats {

// One of a row's columns: its name in the row's system of units, and in the
// other system (the same for a column of no unit); `copied` for a column of
// the input copied to the output, whose name may be one of the program's
// own ("top_speed_mph" in the road tests' file).
struct RowColumn {
  std::string name;
  std::string otherName;
  bool copied = false;
};

// The chosen columns: their names as the row names them, in the order
// given, and for each of the row's columns in its order where it goes
// among them (kLeftOut: not chosen).
struct ColumnChoice {
  static constexpr std::int32_t kLeftOut = -1;
  std::vector<std::string> names;
  std::vector<std::int32_t> places;
};

// The columns `list` names, comma-separated, among `columns` (a row's, in
// order), each by its name in either system of units; a name of a copied
// column and of one of the program's own takes the program's. Errors (worded
// for
// --columns) quote the name: an empty list or name, a name given twice, a
// name that is none of the row's columns, with the names it most likely
// meant (values::SuggestedNames) or, when none is near, the row's columns.
[[nodiscard]] std::expected<ColumnChoice, std::string> ChooseColumns(
    std::string_view list, std::span<const RowColumn> columns);

}  // namespace quorvel::formats

#endif  // QUORVEL_FORMATS_COLUMN_CHOICE_H_
