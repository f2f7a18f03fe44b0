// --columns read against the columns of the rows a subcommand writes, once
// per run, before any row is.

#ifndef QUORVEL_COMMANDS_COLUMN_OPTION_H_
#define QUORVEL_COMMANDS_COLUMN_OPTION_H_

#include <expected>
#include <optional>
#include <span>
#include <string>

#include "commands/command_line.h"
#include "formats/column_choice.h"

namespace quorvel::commands {

// The columns --columns chooses among `columns` (formats::RowColumns of the
// rows to write); none when it is not given, and every column is written.
// Errors: formats::ChooseColumns's.
[[nodiscard]] std::expected<std::optional<formats::ColumnChoice>, std::string>
ChosenColumns(const Arguments& arguments,
              std::span<const formats::RowColumn> columns);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_COLUMN_OPTION_H_
