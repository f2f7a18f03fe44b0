// Vehicle files as people save them, run through batch: headers as a
// spreadsheet labels its columns, semicolon-separated files with decimal
// commas, blank rows, and a header that names no vehicle value at all,
// which must not be computed as the default car row after row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/testing/lines.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

// The rows of batch's CSV output without the header, cut before the
// status column's neighbours: name, horsepower, drag coefficient, weight.
std::vector<std::string> FirstColumns(const std::string& output) {
  std::vector<std::string> rows;
  for (const std::string& line : Lines(output)) {
    std::size_t end = 0;
    for (int i = 0; i < 4; ++i) end = line.find(',', end) + 1;
    rows.push_back(line.substr(0, end - 1));
  }
  return rows;
}

TEST(CliVehicleFileTest, HeadersAsPeopleLabelThemAreRead) {
  const ProgramResult result = RunQuorvel(
      {"batch"},
      "Name,HP,Weight (lb),Gearbox\nCoupe,400,2900,manual\nWagon,250,3500,\n");
  EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
  EXPECT_EQ(result.stderrText, "");
  const std::vector<std::string> rows = FirstColumns(result.stdoutText);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], "Coupe,400,0.29,2900");
  EXPECT_EQ(rows[2], "Wagon,250,0.29,3500");
  // The columns read are the program's, so the rows are those of its own
  // names.
  EXPECT_EQ(result.stdoutText,
            RunQuorvel({"batch"},
                       "name,horsepower,weight_lb,gearbox\n"
                       "Coupe,400,2900,manual\nWagon,250,3500,\n")
                .stdoutText);
}

TEST(CliVehicleFileTest, SemicolonFilesWithDecimalCommasAreRead) {
  const std::string points =
      "name,power_kw,weight_kg,drag_coefficient\n"
      "\"Coupe, 2 door\",298.3,1315.4,0.31\nWagon,250.5,1400,\n";
  const std::string semicolons =
      "Name;Power (kW);Weight kg;Cd\r\n"
      "Coupe, 2 door;298,3;1315,4;0,31\r\nWagon;250.5;1400;\r\n";
  for (const char* format : {"csv", "json"}) {
    const ProgramResult read =
        RunQuorvel({"batch", "--format", format}, semicolons);
    EXPECT_EQ(read.exitStatus, 0) << read.stderrText;
    EXPECT_EQ(read.stdoutText,
              RunQuorvel({"batch", "--format", format}, points).stdoutText);
  }
  EXPECT_EQ(FirstColumns(RunQuorvel({"batch"}, semicolons).stdoutText)[1],
            "\"Coupe, 2 door\",400.0269,0.31");
}

TEST(CliVehicleFileTest, BlankRowsAreSkippedAndCounted) {
  const struct {
    std::string input;
    int status;
    std::string stderrText;
    std::size_t rows;  // with the header
  } cases[] = {
      {"name,horsepower\n,\na,400\n\"\",\n", 0,
       "quorvel: 2 blank rows skipped\n", 2},
      {"name;horsepower;weight_lb\n;;\n", 0, "quorvel: 1 blank row skipped\n",
       1},
      {"name,horsepower\n , \nb,40x\n", 1,
       "quorvel: 1 of 1 row rejected, 1 blank row skipped\n", 2},
  };
  for (const auto& c : cases) {
    const ProgramResult result = RunQuorvel({"batch"}, c.input);
    EXPECT_EQ(result.exitStatus, c.status) << c.input;
    EXPECT_EQ(result.stderrText, c.stderrText) << c.input;
    EXPECT_EQ(Lines(result.stdoutText).size(), c.rows) << c.input;
  }
}

TEST(CliVehicleFileTest, HeaderOfNoVehicleColumnIsRefused) {
  for (const std::string input : {"Name,Year,Gewicht\nCoupe,1999,1300\n",
                                  "Name;Leistung;Gewicht\n", "Name\nCoupe\n"}) {
    const ProgramResult result = RunQuorvel({"batch"}, input);
    EXPECT_EQ(result.exitStatus, 2) << input;
    EXPECT_EQ(result.stdoutText, "") << input;
    EXPECT_NE(result.stderrText.find(
                  "quorvel: standard input: no column names a vehicle value "
                  "(found: 'Name'"),
              std::string::npos)
        << result.stderrText;
    EXPECT_NE(result.stderrText.find("weight_lb"), std::string::npos);
  }
  EXPECT_NE(RunQuorvel({"batch"}, "Name,Year,Wght\n")
                .stderrText.find("; nearest: 'weight' for 'Wght'"),
            std::string::npos);
}

}  // namespace
}  // namespace quorvel::testing
