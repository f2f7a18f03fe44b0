/*
 * Tests the column count and the cell cap with sweep arguments that carry marks or not. The count
 * with no options is the baseline, so each expectation checks only what an option adds.
 */
#include "server/answer_cells.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "values/mark_text.h"

namespace quorvel::server {
namespace {

commands::Arguments WithMarks(const std::string& list) {
  commands::Arguments arguments;
  arguments.command = commands::Command::kSweep;
  // An empty list leaves the marks empty rather than reading it.
  if (!list.empty()) arguments.marks = *values::ReadMarks(list);
  return arguments;
}

// Each mark adds its time column and a distance its speed column too; a
// name, copied columns and --formulas add theirs; --columns counts its
// names alone.
TEST(RowColumnCount, CountsEveryColumnARowWrites) {
  const std::int64_t plain = RowColumnCount(WithMarks(""), false);
  EXPECT_EQ(RowColumnCount(WithMarks("0-60mph"), false), plain + 1);
  // A distance mark adds its time and its speed columns: 2.
  EXPECT_EQ(RowColumnCount(WithMarks("60ft"), false), plain + 2);
  // 60ft adds 2, 0-100kmh 1 and eighth 2: 5 in all.
  EXPECT_EQ(RowColumnCount(WithMarks("60ft,0-100kmh,eighth"), false),
            plain + 5);
  const std::vector<std::string> passed = {"year", "make", "model"};
  // The name column and the three copied ones: 4.
  EXPECT_EQ(RowColumnCount(WithMarks(""), true, passed), plain + 4);
  commands::Arguments formulas = WithMarks("");
  formulas.formulas = true;
  // The formulas add six columns to a plain row.
  EXPECT_EQ(RowColumnCount(formulas, false), plain + 6);
  commands::Arguments chosen = WithMarks("60ft,eighth");
  chosen.columns = "horsepower,60ft_s,eighth_mile_speed_mph";
  // Only the three listed names count, whatever the marks, name and copied columns.
  EXPECT_EQ(RowColumnCount(chosen, true, passed), 3);
}

TEST(CheckAnswerCells, RefusesPastTheCapNamingWhatBringsItWithin) {
  const commands::Arguments plain = WithMarks("");
  const commands::Arguments marked = WithMarks("60ft");
  // 1,000 rows of 1,000 columns hold exactly the cap, which passes.
  EXPECT_TRUE(CheckAnswerCells(plain, 1'000, 1'000).has_value());
  EXPECT_TRUE(CheckAnswerCells(marked, kMaxAnswerCells, 1).has_value());
  // No rows make no cells, whatever the columns.
  EXPECT_TRUE(CheckAnswerCells(plain, 0, 5'000'000).has_value());
  // The first case passes the cap by 10,000 cells with marks, so "marks" is named; the second uses
  // one row, checking "row" in the singular and "columns" named without marks.
  const struct {
    const commands::Arguments* arguments;
    std::int64_t rows;
    std::int64_t columns;
    std::string message;
    std::string member;
  } cases[] = {
      {&marked, 10'000, 101,
       "the answer has 10000 rows of 101 columns (the marks' included), "
       "1010000 cells, more than the server writes for one request "
       "(1000000); take fewer marks, rows or --columns; the command line "
       "has no such limit",
       "marks"},
      {&plain, 1, 1'000'001,
       "the answer has 1 row of 1000001 columns, 1000001 cells, more than "
       "the server writes for one request (1000000); take fewer rows or "
       "--columns; the command line has no such limit",
       "columns"},
  };
  for (const auto& c : cases) {
    const auto checked = CheckAnswerCells(*c.arguments, c.rows, c.columns);
    // The message is printed so a failing case can be told apart.
    ASSERT_FALSE(checked.has_value()) << c.message;
    EXPECT_EQ(checked.error().httpStatus, 413);
    EXPECT_EQ(checked.error().code, ErrorCode::kTooLarge);
    EXPECT_EQ(checked.error().message, c.message);
    EXPECT_EQ(checked.error().member, c.member);
  }
}

}  // namespace
}  // namespace quorvel::server
