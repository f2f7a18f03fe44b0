// sweep's and batch's answers under /api/v1/ as data: their rows, as the
// command line writes them in JSON Lines, gathered into one array a client
// draws from, with the columns named in order and the unit of each, the
// notes the command line would write on standard error and its exit
// status.

#ifndef QUORVEL_SERVER_ROWS_ANSWER_H_
#define QUORVEL_SERVER_ROWS_ANSWER_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"

namespace quorvel::server {

// The unit of the row column `name` for `arguments` (its units, marks and
// formulas): the symbol of the quantity an input, figure, mark or classic
// rule's figure is in (possibly empty, as for the drag coefficient); none
// for the name, the status, within_model_ranges and a column copied from a
// batch's file.
std::optional<std::string_view> RowColumnUnit(
    std::string_view name, const commands::Arguments& arguments);

// The names of a row's columns in order: the keys of `firstRow`, one JSON
// Lines object as the subcommand writes it. Empty for an empty text.
[[nodiscard]] std::vector<std::string> RowKeys(std::string_view firstRow);

// The body of the answer: {"units", "columns": [{"name", "unit"}, ...]
// (`columns` with RowColumnUnit, unit null for none), "rows": [the JSON
// Lines of `rows` as an array], "notes", "exitStatus"}; for a sweep's
// --count, whose `rows` is the command line's one object, {"units",
// "count": that object, "notes", "exitStatus"}.
[[nodiscard]] std::string RowsBody(const commands::Arguments& arguments,
                                   std::span<const std::string> columns,
                                   std::string_view rows,
                                   std::span<const std::string> notes,
                                   int exitStatus);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_ROWS_ANSWER_H_
