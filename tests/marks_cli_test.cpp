// --marks through the whole program: the columns each subcommand adds, the
// report's own marks asked for again, a mark not reached (and the report's
// own figures not reached), the usage errors, and the output without --marks
// left as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/testing/lines.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

// The cell of `column` in a CSV header and row.
std::string CellOf(const std::string& csv, const std::string& column) {
  // Only lines[1], the first row after the header, is read; a CSV with no data row makes at()
  // throw std::out_of_range.
  const std::vector<std::string> lines = Lines(csv);
  const std::vector<std::string> header = Cells(lines.at(0));
  const std::vector<std::string> row = Cells(lines.at(1));
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == column) return row.at(i);
  }
  // A missing column returns a text naming that column, so the comparison fails and shows which
  // column was absent, where a throw would not.
  return "no column " + column;
}

// The list mixes marks the report already gives (0-60mph, 0-80mph, 0-100mph, 1320ft) with new
// ones; each repeat's cell must equal the report's own column, so the two computations have to
// agree.
TEST(MarksCliTest, ColumnsFollowTheFiguresAndRepeatTheReportsOwn) {
  const ProgramResult result = RunQuorvel(
      {"estimate", "--format", "csv", "--marks",
       "0-60mph,0-80mph,0-100mph,1320ft,0-100kmh,80-120kmh,eighth,0-300kmh"});
  ASSERT_EQ(result.exitStatus, 0) << result.stderrText;
  const std::string& csv = result.stdoutText;
  // Mark columns follow top_speed_distance_ft in command-line order and precede
  // within_model_ranges; a distance mark such as 1320ft or eighth adds a time and a speed column,
  // a speed mark adds only a time.
  EXPECT_NE(csv.find("top_speed_distance_ft,time_to_60_mph_s,time_to_80_mph_s,"
                     "time_to_100_mph_s,time_to_1320_ft_s,speed_at_1320_ft_mph,"
                     "time_to_100_kmh_s,time_80_to_120_kmh_s,time_to_660_ft_s,"
                     "speed_at_660_ft_mph,time_to_300_kmh_s,within_model_"
                     "ranges"),
            std::string::npos)
      << csv;
  EXPECT_EQ(CellOf(csv, "time_to_60_mph_s"), CellOf(csv, "zero_to_sixty_s"));
  EXPECT_EQ(CellOf(csv, "time_to_80_mph_s"), CellOf(csv, "zero_to_eighty_s"));
  EXPECT_EQ(CellOf(csv, "time_to_100_mph_s"), CellOf(csv, "zero_to_hundred_s"));
  EXPECT_EQ(CellOf(csv, "time_to_1320_ft_s"),
            CellOf(csv, "quarter_mile_time_s"));
  EXPECT_EQ(CellOf(csv, "speed_at_1320_ft_mph"),
            CellOf(csv, "quarter_mile_speed_mph"));
  // These fixed figures pin the car run with no options to three decimals; any change to the model
  // or its rounding shows here.
  EXPECT_EQ(CellOf(csv, "time_to_100_kmh_s"), "5.139");
  EXPECT_EQ(CellOf(csv, "time_to_660_ft_s"), "8.462");
  EXPECT_EQ(CellOf(csv, "speed_at_660_ft_mph"), "86.931");
  // Not reached within the quarter mile: empty, never 0.
  EXPECT_EQ(CellOf(csv, "time_to_300_kmh_s"), "");
  // JSON writes the unreached mark as null, where CSV leaves an empty cell; 60ft adds both a time
  // key and a speed key.
  const ProgramResult json =
      RunQuorvel({"estimate", "--format", "json", "--marks", "0-300kmh,60ft"});
  EXPECT_NE(json.stdoutText.find("\"time_to_300_kmh_s\":null,"
                                 "\"time_to_60_ft_s\":2.422,"
                                 "\"speed_at_60_ft_mph\":39.694,"),
            std::string::npos)
      << json.stdoutText;
}

// Batch and sweep write the marks' cells in every row: empty in a rejected
// row and in one without a solution.
TEST(MarksCliTest, BatchAndSweepRowsCarryTheMarks) {
  // Three rows: fast solves, bad has an unreadable horsepower, and hopeless has no solution.
  const ProgramResult batch =
      RunQuorvel({"batch", "--marks", "0-100kmh,400m"},
                 "name,horsepower,weight_lb,drag_coefficient,grill_area_sqft\n"
                 "fast,400,2900,,\nbad,12abc,3000,,\n"
                 // Its distance peaks before the quarter mile.
                 "hopeless,3933.61,3193.9,1.3259,67.73\n");
  // Exit status 1 comes from the rejected row; the other rows are still written.
  ASSERT_EQ(batch.exitStatus, 1) << batch.stderrText;
  const std::vector<std::string> lines = Lines(batch.stdoutText);
  // The header plus three rows, each with the header's cell count, so columns stay aligned even in
  // rejected and unsolved rows.
  ASSERT_EQ(lines.size(), 4u);
  const std::size_t columns = Cells(lines[0]).size();
  for (const std::string& line : lines) {
    EXPECT_EQ(Cells(line).size(), columns) << line;
  }
  EXPECT_NE(lines[0].find(",time_to_100_kmh_s,time_to_400_m_s,"
                          "speed_at_400_m_mph,within_model_ranges,status"),
            std::string::npos);
  // Four empty cells stand for the three mark cells and within_model_ranges before the rejection
  // status.
  EXPECT_NE(lines[2].find(",,,,,rejected: "), std::string::npos) << lines[2];
  // The unsolved row leaves its three mark cells empty but still writes within_model_ranges as
  // false.
  EXPECT_NE(lines[3].find(",,,,false,no solution"), std::string::npos)
      << lines[3];
  const ProgramResult sweep =
      RunQuorvel({"sweep", "--horsepower", "300,400", "--marks", "60ft",
                  "--format", "json"});
  ASSERT_EQ(sweep.exitStatus, 0) << sweep.stderrText;
  // Two horsepowers give two cars, one JSON line each.
  EXPECT_EQ(Lines(sweep.stdoutText).size(), 2u);
  for (const std::string& line : Lines(sweep.stdoutText)) {
    EXPECT_NE(line.find("\"time_to_60_ft_s\":"), std::string::npos);
  }
}

// A car too slow for 100 mph within the quarter mile: the command line's
// report says so where the dialogue's prints 0.000, ending where the number
// would; rows keep an empty cell, JSON null.
TEST(MarksCliTest, TheReportSaysNotReachedWhereTheDialoguePrintsZero) {
  const std::vector<std::string> slowCar = {"--horsepower", "130", "--weight",
                                            "2765"};
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"estimate", "--horsepower", "130", "--weight", "2765"},
       "  Zero to hundred time in seconds:          not reached\n"},
      {{"estimate", "--horsepower", "130", "--weight", "2765", "--units",
        "metric"},
       "  Zero to hundred mph time in seconds:      not reached\n"},
      {{"match", "--horsepower", "130", "--target", "quarter_mile_time_s=16.5",
        "--solve", "weight_lb"},
       "  Zero to hundred time in seconds:          not reached\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = RunQuorvel(c.arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.stderrText;
    // The leading newline anchors the match at a line start, so a longer label ending in the same
    // words cannot match.
    EXPECT_NE(result.stdoutText.find("\n" + c.line), std::string::npos)
        << result.stdoutText;
    // Where the number's field would end: 55 columns and the line end.
    EXPECT_EQ(c.line.size(), 56u);
    // No line may end in the dialogue's zero, " 0.000".
    EXPECT_EQ(result.stdoutText.find(" 0.000\n"), std::string::npos)
        << result.stdoutText;
  }
  std::vector<std::string> csv = {"estimate", "--format", "csv"};
  csv.insert(csv.end(), slowCar.begin(), slowCar.end());
  const ProgramResult row = RunQuorvel(csv);
  // 100 mph is not reached but 80 mph is: the empty cell belongs to the unreached figure alone,
  // not to the whole row.
  EXPECT_EQ(CellOf(row.stdoutText, "zero_to_hundred_s"), "");
  EXPECT_NE(CellOf(row.stdoutText, "zero_to_eighty_s"), "");
  std::vector<std::string> json = {"estimate", "--format", "json"};
  json.insert(json.end(), slowCar.begin(), slowCar.end());
  EXPECT_NE(RunQuorvel(json).stdoutText.find("\"zero_to_hundred_s\":null"),
            std::string::npos);
}

// The report tables the marks with their time and, for a distance mark, the speed; an unreached
// mark gets "(not reached)" and no numbers.
TEST(MarksCliTest, ReportTraceAndPlotShowTheMarks) {
  const ProgramResult report =
      RunQuorvel({"estimate", "--marks", "0-100kmh,eighth,0-300kmh"});
  ASSERT_EQ(report.exitStatus, 0);
  EXPECT_NE(report.stdoutText.find(
                "\n  Marks, with the run's allowances:       time s   speed "
                "mph\n"
                "  0-100kmh                                 5.139\n"
                "  eighth                                   8.462      86.931\n"
                "  0-300kmh (not reached)\n"),
            std::string::npos)
      << report.stdoutText;
  const ProgramResult trace = RunQuorvel(
      {"trace", "--format", "csv", "--marks", "0-60mph,80-120kmh,eighth"});
  ASSERT_EQ(trace.exitStatus, 0);
  // A span mark such as 80-120kmh gives one event per end speed, and eighth is named by its
  // distance, 660_ft.
  for (const std::string event : {",80_kmh\n", ",120_kmh\n", ",660_ft\n"}) {
    EXPECT_NE(trace.stdoutText.find(event), std::string::npos) << event;
  }
  // The report's own speed is named once, as the report's.
  EXPECT_NE(trace.stdoutText.find(",60_mph\n"), std::string::npos);
  // 0-60mph repeats the report's 60 mph, so no event cell holds 60_mph followed by ';' with
  // another name.
  EXPECT_EQ(trace.stdoutText.find("60_mph;"), std::string::npos);
}

// Each bad mark must exit 2 with nothing on standard output and a standard-error message that
// starts with "quorvel: " and ends by pointing to that subcommand's help.
TEST(MarksCliTest, BadMarksAreUsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"estimate", "--marks", "1500m"},
       "--marks '1500m' is not a distance from the start to the quarter mile "
       "(1320 ft, 402.336 m); marks are "},
      {{"batch", "--marks", "0-100"},
       "--marks '0-100' needs the speeds' unit, kmh or mph (0-100kmh); marks "
       "are "},
      {{"sweep", "--marks", "100-80kmh"},
       "--marks '100-80kmh' must go from a lower speed to a higher one "
       "(80-120kmh); marks are "},
      {{"trace", "--marks", "0-60mph,sixty"},
       "--marks 'sixty' is not a mark; marks are "},
      {{"plot", "--output", "x.svg", "--marks", "eighth,660ft"},
       "--marks 'eighth' and '660ft' are the same mark"},
  };
  for (const auto& c : cases) {
    // The subcommand name labels any failure within the loop.
    SCOPED_TRACE(c.arguments[0]);
    const ProgramResult result = RunQuorvel(c.arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_TRUE(result.stderrText.starts_with("quorvel: " + c.message))
        << result.stderrText;
    EXPECT_TRUE(result.stderrText.ends_with(" (see 'quorvel " + c.arguments[0] +
                                            " --help')\n"))
        << result.stderrText;
    EXPECT_EQ(result.stdoutText, "");
  }
  // match aims at the standard figures alone.
  const ProgramResult match = RunQuorvel(
      {"match", "--target", "quarter_mile_time_s=13", "--marks", "60ft"});
  // match refuses --marks with the usage status, even for a well-formed mark.
  EXPECT_EQ(match.exitStatus, 2);
}

}  // namespace
}  // namespace quorvel::testing
