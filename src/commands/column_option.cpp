/*
 * Reads --columns against the columns a run will write; an absent option gives no choice, so every
 * column is written.
 */
#include "commands/column_option.h"

namespace quorvel::commands {

std::expected<std::optional<formats::ColumnChoice>, std::string> ChosenColumns(
    const Arguments& arguments, std::span<const formats::RowColumn> columns) {
  if (!arguments.columns) return std::nullopt;
  auto chosen = formats::ChooseColumns(*arguments.columns, columns);
  if (!chosen) return std::unexpected(chosen.error());
  return std::move(*chosen);
}

}  // namespace quorvel::commands
