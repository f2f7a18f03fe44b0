// --columns through the whole program: batch, sweep and estimate write the
// chosen columns alone, in the order given, and a name the rows do not have
// is a usage error naming the nearest, before anything is written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/testing/lines.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

// The cells of `column` in each row of a CSV text, after its header.
std::vector<std::string> ColumnOf(const std::string& csv,
                                  const std::string& column) {
  const std::vector<std::string> lines = Lines(csv);
  const std::vector<std::string> header = Cells(lines.at(0));
  std::vector<std::string> cells;
  for (std::size_t row = 1; row < lines.size(); ++row) {
    const std::vector<std::string> row_cells = Cells(lines[row]);
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == column) cells.push_back(row_cells.at(i));
    }
  }
  return cells;
}

constexpr char kVehicles[] =
    "name,year,horsepower,weight_lb\n"
    "small,1999,120,2400\n"
    "rejected,2001,-5,3000\n"
    "big,2004,500,4000\n";

TEST(ColumnsCliTest, BatchWritesTheChosenColumnsOfEveryRow) {
  const ProgramResult all = RunQuorvel({"batch"}, kVehicles);
  ASSERT_EQ(all.exitStatus, 1) << all.stderrText;
  const ProgramResult chosen =
      RunQuorvel({"batch", "--columns", "status,name,quarter_mile_time_s,year"},
                 kVehicles);
  ASSERT_EQ(chosen.exitStatus, 1) << chosen.stderrText;
  const std::vector<std::string> lines = Lines(chosen.stdoutText);
  ASSERT_EQ(lines.size(), 4u) << chosen.stdoutText;
  EXPECT_EQ(lines[0], "status,name,quarter_mile_time_s,year");
  for (const std::string column :
       {"status", "name", "quarter_mile_time_s", "year"}) {
    EXPECT_EQ(ColumnOf(chosen.stdoutText, column),
              ColumnOf(all.stdoutText, column))
        << column;
  }
  EXPECT_EQ(lines[2].substr(0, 9), "rejected:");
  EXPECT_TRUE(lines[2].ends_with(",rejected,,2001")) << lines[2];

  const ProgramResult json = RunQuorvel(
      {"batch", "--format", "json", "--columns", "name,top_speed_mph"},
      "name,horsepower\nsmall,120\n");
  ASSERT_EQ(json.exitStatus, 0) << json.stderrText;
  EXPECT_TRUE(
      json.stdoutText.starts_with("{\"name\":\"small\",\"top_speed_mph\":"))
      << json.stdoutText;
  EXPECT_EQ(json.stdoutText.find(','), json.stdoutText.rfind(','));
}

// The road tests' file has a column of the measured top speed, empty
// where none was measured, named as the program's figure: copied, it
// stands beside the figure under the same name, and --columns by that
// name takes the figure, in either format.
TEST(ColumnsCliTest, AFiguresNameTakesTheFigureBeforeACopiedColumn) {
  const std::string roadTest =
      "name,hp_sae_net,trans,top_speed_mph\n"
      "Car,335,8AT,\n"
      "Timed,300,6MT,155\n";
  const ProgramResult all = RunQuorvel({"batch"}, roadTest);
  ASSERT_EQ(all.exitStatus, 0) << all.stderrText;
  const std::vector<std::string> both =
      ColumnOf(all.stdoutText, "top_speed_mph");
  ASSERT_EQ(both.size(), 4u) << all.stdoutText;
  const ProgramResult chosen =
      RunQuorvel({"batch", "--columns", "name,top_speed_mph"}, roadTest);
  ASSERT_EQ(chosen.exitStatus, 0) << chosen.stderrText;
  EXPECT_EQ(Lines(chosen.stdoutText),
            (std::vector<std::string>{"name,top_speed_mph", "Car," + both[1],
                                      "Timed," + both[3]}));
  const ProgramResult json = RunQuorvel(
      {"batch", "--format", "json", "--columns", "top_speed_mph"}, roadTest);
  ASSERT_EQ(json.exitStatus, 0) << json.stderrText;
  EXPECT_EQ(Lines(json.stdoutText)[0], "{\"top_speed_mph\":" + both[1] + "}");
}

TEST(ColumnsCliTest, SweepAndEstimateTakeEitherSystemsNames) {
  const ProgramResult sweep =
      RunQuorvel({"sweep", "--horsepower", "100,300", "--formulas", "--columns",
                  "horsepower,fox_quarter_mile_time_s"});
  ASSERT_EQ(sweep.exitStatus, 0) << sweep.stderrText;
  const std::vector<std::string> lines = Lines(sweep.stdoutText);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "horsepower,fox_quarter_mile_time_s");
  EXPECT_TRUE(lines[1].starts_with("100,")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("300,")) << lines[2];

  // Metric writes its own names, whichever system's the list uses.
  const ProgramResult metric = RunQuorvel(
      {"estimate", "--units", "metric", "--format", "csv", "--columns",
       "time_to_100_kmh_s,weight_lb,quarter_mile_speed_kmh"});
  ASSERT_EQ(metric.exitStatus, 0) << metric.stderrText;
  const std::vector<std::string> rows = Lines(metric.stdoutText);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "time_to_100_kmh_s,weight_kg,quarter_mile_speed_kmh");
  const ProgramResult whole =
      RunQuorvel({"estimate", "--units", "metric", "--format", "csv"});
  EXPECT_EQ(rows[1],
            ColumnOf(whole.stdoutText, "time_to_100_kmh_s").at(0) + "," +
                ColumnOf(whole.stdoutText, "weight_kg").at(0) + "," +
                ColumnOf(whole.stdoutText, "quarter_mile_speed_kmh").at(0));
}

TEST(ColumnsCliTest, NamesTheRowsDoNotHaveAreUsageErrors) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {{"batch", "--columns", "name,yaer"},
       kVehicles,
       "'yaer' is not a column of these rows; did you mean 'year'?"},
      {{"sweep", "--weight", "2000,3000", "--columns", "quarter_mile_tme_s"},
       "",
       "did you mean 'quarter_mile_time_s'?"},
      // A mark's column without the mark, a rule's without --formulas.
      {{"estimate", "--format", "json", "--columns", "time_to_100_kmh_s"},
       "",
       "'time_to_100_kmh_s' is not a column of these rows; they are "
       "horsepower,"},
      {{"estimate", "--format", "csv", "--columns", "fox_quarter_mile_time_s"},
       "",
       "'fox_quarter_mile_time_s' is not a column of these rows"},
      {{"estimate", "--columns", "status"},
       "",
       "--columns chooses the columns of CSV and JSON rows: add --format csv "
       "or --format json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const ProgramResult result = RunQuorvel(c.arguments, c.input);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.stdoutText, "");
    EXPECT_NE(result.stderrText.find(c.message), std::string::npos)
        << result.stderrText;
  }
}

}  // namespace
}  // namespace quorvel::testing
