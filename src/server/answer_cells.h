// The size of an answer of rows (sweep, batch) counted in cells, a row's
// columns times its rows, and the cap on it. The rows alone do not bound
// an answer: every mark adds a column or two to each row, so a sweep of
// the most rows with many marks would hold a hundred times the cells of
// one without. A cell is a number or a short word, but for a batch's name
// and its copied cells, which the request body bounds: the cap bounds the
// answer's bytes to about a dozen a cell.

#ifndef QUORVEL_SERVER_ANSWER_CELLS_H_
#define QUORVEL_SERVER_ANSWER_CELLS_H_

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "commands/command_line.h"
#include "server/api_error.h"

namespace quorvel::server {

// The most cells one answer of rows may hold; more is answered with 413
// before any row is computed.
inline constexpr std::int64_t kMaxAnswerCells = 1'000'000;

// The columns of each row `arguments` asks for: with --columns, the names
// it lists (the subcommand refuses a list that does not name the row's
// columns); otherwise formats::RowColumns' for a row with a name column or
// not, the `passed` columns copied from a batch's file, --formulas' and
// --marks' columns.
[[nodiscard]] std::int64_t RowColumnCount(
    const commands::Arguments& arguments, bool withName,
    std::span<const std::string> passed = {});

// An error (413, too_large) when `rows` rows of `columns` columns pass
// kMaxAnswerCells, naming both, the cells and the cap, its member the
// option that brings it within: "marks" when marks were given, else
// "columns". Precondition: rows, columns >= 0.
[[nodiscard]] std::expected<void, ApiError> CheckAnswerCells(
    const commands::Arguments& arguments, std::int64_t rows,
    std::int64_t columns);

}  // namespace quorvel::server

#endif  // QUORVEL_SERVER_ANSWER_CELLS_H_
