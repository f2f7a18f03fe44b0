/*
 * Counts the columns a row will have, then refuses an answer whose rows times columns pass
 * kMaxAnswerCells with a 413 naming the numbers and the option to take fewer of.
 */
#include "server/answer_cells.h"

#include <algorithm>

#include "formats/row_format.h"

namespace quorvel::server {

std::int64_t RowColumnCount(const commands::Arguments& arguments, bool withName,
                            std::span<const std::string> passed) {
  if (arguments.columns) {
    // A --columns list is counted by its commas: "a,b,c" has two, so 3 columns.
    return std::ranges::count(*arguments.columns, ',') + 1;
  }
  return static_cast<std::int64_t>(
      formats::RowColumns(withName, arguments.formulas, passed, arguments.marks,
                          arguments.units)
          .size());
}

std::expected<void, ApiError> CheckAnswerCells(
    const commands::Arguments& arguments, std::int64_t rows,
    std::int64_t columns) {
  // The row caps and the body's size keep both far below 2^31: the
  // product fits.
  const std::int64_t cells = rows * columns;
  // An answer of exactly the cap passes.
  if (cells <= kMaxAnswerCells) return {};
  // With marks, the message and the member point to them as what to cut first.
  const bool marks = !arguments.marks.empty();
  return std::unexpected(ApiError{
      413,
      "the answer has " + std::to_string(rows) +
          (rows == 1 ? " row of " : " rows of ") + std::to_string(columns) +
          " columns" + (marks ? " (the marks' included)" : "") + ", " +
          std::to_string(cells) +
          " cells, more than the server writes for one request (" +
          std::to_string(kMaxAnswerCells) + "); take fewer " +
          (marks ? "marks, " : "") +
          "rows or --columns; the command line has no such limit",
      marks ? "marks" : "columns", ErrorCode::kTooLarge});
}

}  // namespace quorvel::server
