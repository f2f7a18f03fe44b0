// --law and --rolling-resistance through the whole program: the road law
// named in the rows and the report, its figures alike in every subcommand
// that computes them, batch's column law, the refusals, and the classic
// law's output left as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/testing/lines.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

// The cell of `column` in a CSV header and the row `row` (1: the first).
std::string CellOf(const std::string& csv, const std::string& column,
                   std::size_t row = 1) {
  const std::vector<std::string> lines = Lines(csv);
  const std::vector<std::string> header = Cells(lines.at(0));
  const std::vector<std::string> cells = Cells(lines.at(row));
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == column) return cells.at(i);
  }
  return "no column " + column;
}

// Batch under --law road names the law in a column of its own when the
// file has none, as estimate names it, in CSV and JSON, the rows rejected
// too; under the classic law, asked for or not, its rows are as they were.
TEST(LawCliTest, BatchNamesTheOptionsLawWhereTheFileHasNoColumn) {
  const std::string file = "name,horsepower\na,300\nb,abc\n";
  // Row b is rejected: exit status 1.
  const ProgramResult road = RunQuorvel({"batch", "--law", "road", "-"}, file);
  ASSERT_EQ(road.exitStatus, 1) << road.stderrText;
  EXPECT_EQ(CellOf(road.stdoutText, "law"), "road");
  EXPECT_EQ(CellOf(road.stdoutText, "law", 2), "road");
  const ProgramResult estimate = RunQuorvel(
      {"estimate", "--law", "road", "--format", "csv", "--horsepower", "300"});
  EXPECT_EQ(CellOf(road.stdoutText, "quarter_mile_time_s"),
            CellOf(estimate.stdoutText, "quarter_mile_time_s"));
  // A row under the road law writes the air it was computed in, the road
  // law's standard air, whether the law comes from the options or the file.
  const ProgramResult byColumn =
      RunQuorvel({"batch", "-"}, "law,horsepower\nroad,300\n");
  ASSERT_EQ(byColumn.exitStatus, 0) << byColumn.stderrText;
  for (const std::string* rows : {&road.stdoutText, &byColumn.stdoutText}) {
    EXPECT_EQ(CellOf(*rows, "air_density_slug_ft3"),
              CellOf(estimate.stdoutText, "air_density_slug_ft3"))
        << *rows;
  }
  // And the air of the weather given, under either law.
  for (const char* law : {"classic", "road"}) {
    const ProgramResult weather =
        RunQuorvel({"batch", "--law", law, "--altitude", "1500", "-"},
                   "horsepower\n300\n");
    const ProgramResult alone =
        RunQuorvel({"estimate", "--law", law, "--altitude", "1500", "--format",
                    "csv", "--horsepower", "300"});
    EXPECT_EQ(CellOf(weather.stdoutText, "air_density_slug_ft3"),
              CellOf(alone.stdoutText, "air_density_slug_ft3"))
        << law;
  }
  const ProgramResult json =
      RunQuorvel({"batch", "--law", "road", "--format", "json", "-"}, file);
  ASSERT_EQ(json.exitStatus, 1) << json.stderrText;
  EXPECT_NE(json.stdoutText.find(R"("law":"road")"), std::string::npos)
      << json.stdoutText;
  // The file's own column law is the one written, once.
  const ProgramResult column = RunQuorvel({"batch", "--law", "road", "-"},
                                          "law,horsepower\nclassic,300\n");
  ASSERT_EQ(column.exitStatus, 0) << column.stderrText;
  EXPECT_TRUE(column.stdoutText.starts_with("law,horsepower,"))
      << column.stdoutText;
  EXPECT_EQ(CellOf(column.stdoutText, "law"), "classic");
  const ProgramResult classic = RunQuorvel({"batch", "-"}, file);
  EXPECT_EQ(classic.stdoutText.find("law"), std::string::npos);
  EXPECT_EQ(RunQuorvel({"batch", "--law", "classic", "-"}, file).stdoutText,
            classic.stdoutText);
}

// match names the road law in its CSV and JSON rows, after the goals'
// columns, and a choice of columns may pick it; the classic law's rows
// have no such column.
TEST(LawCliTest, MatchNamesTheRoadLaw) {
  const std::vector<std::string> ask = {"match", "--target",
                                        "quarter_mile_time_s=13"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = ask;
    arguments.insert(arguments.end(), more.begin(), more.end());
    const ProgramResult result = RunQuorvel(arguments);
    EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
    return result.stdoutText;
  };
  const std::string csv = with({"--law", "road", "--format", "csv"});
  EXPECT_EQ(CellOf(csv, "law"), "road");
  EXPECT_NE(csv.find("status,law,horsepower,"), std::string::npos) << csv;
  const std::string json = with({"--law", "road", "--format", "json"});
  EXPECT_NE(json.find(R"("status":"exact","law":"road","figures":{)"),
            std::string::npos)
      << json;
  EXPECT_EQ(
      with({"--law", "road", "--format", "csv", "--columns", "law,value"}),
      "law,value\nroad," + CellOf(csv, "value") + "\n");
  EXPECT_EQ(with({"--law", "road", "--format", "json", "--columns", "law"}),
            "{\"law\":\"road\"}\n");
  EXPECT_EQ(with({"--format", "csv"}).find("law"), std::string::npos);
  EXPECT_EQ(with({"--format", "json"}).find("law"), std::string::npos);
}

// trace's table names the road law on a line of its own before the rest,
// which is the classic table's shape; the classic table is as it was.
TEST(LawCliTest, TraceTableNamesTheRoadLaw) {
  const ProgramResult road = RunQuorvel({"trace", "--law", "road"});
  ASSERT_EQ(road.exitStatus, 0) << road.stderrText;
  EXPECT_TRUE(road.stdoutText.starts_with("# law of motion: road\n# time_s"))
      << road.stdoutText.substr(0, 200);
  const ProgramResult classic = RunQuorvel({"trace"});
  EXPECT_TRUE(classic.stdoutText.starts_with("# time_s"));
  EXPECT_EQ(RunQuorvel({"trace", "--law", "classic"}).stdoutText,
            classic.stdoutText);
}

// batch --intervals writes the bands estimate writes for a row under the
// road law, whether the options or the row's column law set it, and empty
// cells for a row under the classic law or one rejected.
TEST(LawCliTest, BatchWritesTheBandsWithIntervals) {
  const ProgramResult estimate =
      RunQuorvel({"estimate", "--law", "road", "--intervals", "--format", "csv",
                  "--horsepower", "300"});
  ASSERT_EQ(estimate.exitStatus, 0) << estimate.stderrText;
  const ProgramResult file =
      RunQuorvel({"batch", "--intervals", "-"},
                 "law,horsepower\nroad,300\nclassic,300\nroad,abc\n");
  ASSERT_EQ(file.exitStatus, 1) << file.stderrText;
  const ProgramResult options = RunQuorvel(
      {"batch", "--law", "road", "--intervals", "-"}, "horsepower\n300\n");
  ASSERT_EQ(options.exitStatus, 0) << options.stderrText;
  for (const std::string edge : {"_low", "_high"}) {
    for (const std::string figure :
         {"zero_to_sixty_s", "quarter_mile_time_s", "quarter_mile_speed_mph"}) {
      const std::string column = figure + edge;
      SCOPED_TRACE(column);
      const std::string expected = CellOf(estimate.stdoutText, column);
      EXPECT_FALSE(expected.empty());
      EXPECT_EQ(CellOf(file.stdoutText, column, 1), expected);
      EXPECT_EQ(CellOf(options.stdoutText, column), expected);
      EXPECT_EQ(CellOf(file.stdoutText, column, 2), "");
      EXPECT_EQ(CellOf(file.stdoutText, column, 3), "");
    }
  }
}

TEST(LawCliTest, RoadRowsNameTheLawAndAgreeAcrossSubcommands) {
  const ProgramResult estimate = RunQuorvel(
      {"estimate", "--law", "road", "--format", "csv", "--horsepower", "300"});
  ASSERT_EQ(estimate.exitStatus, 0) << estimate.stderrText;
  const std::string& row = estimate.stdoutText;
  EXPECT_TRUE(row.starts_with("law,horsepower,")) << row;
  EXPECT_EQ(CellOf(row, "law"), "road");
  // Standard air, and no time or distance to a top speed only approached.
  EXPECT_EQ(CellOf(row, "air_density_slug_ft3"), "0.0023769");
  EXPECT_EQ(CellOf(row, "top_speed_time_s"), "");
  EXPECT_EQ(CellOf(row, "top_speed_distance_ft"), "");
  EXPECT_NE(CellOf(row, "top_speed_mph"), "");

  const ProgramResult sweep =
      RunQuorvel({"sweep", "--law", "road", "--horsepower", "300"});
  ASSERT_EQ(sweep.exitStatus, 0) << sweep.stderrText;
  EXPECT_EQ(sweep.stdoutText, row);
  // Batch reads the rows back as the same cars, the law from its column.
  const ProgramResult batch = RunQuorvel({"batch", "-"}, row);
  ASSERT_EQ(batch.exitStatus, 0) << batch.stderrText;
  EXPECT_EQ(CellOf(batch.stdoutText, "quarter_mile_time_s"),
            CellOf(row, "quarter_mile_time_s"));
  EXPECT_EQ(CellOf(batch.stdoutText, "law"), "road");
  // A match of the road figure, printed to 0.001 mph, finds the car again
  // within what that rounding leaves.
  const ProgramResult match = RunQuorvel(
      {"match", "--law", "road", "--format", "csv", "--target",
       "quarter_mile_speed_mph=" + CellOf(row, "quarter_mile_speed_mph")});
  ASSERT_EQ(match.exitStatus, 0) << match.stderrText;
  EXPECT_NEAR(std::stod(CellOf(match.stdoutText, "value")), 300.0, 0.05);
}

TEST(LawCliTest, TheReportNamesTheLawAndTheFiguresItDoesNotGive) {
  const ProgramResult report = RunQuorvel({"estimate", "--law", "road"});
  ASSERT_EQ(report.exitStatus, 0) << report.stderrText;
  EXPECT_NE(report.stdoutText.find("  Top speed time in seconds:"
                                   "                  not given\n"),
            std::string::npos)
      << report.stdoutText;
  EXPECT_NE(report.stdoutText.find("Law of motion: road, rolling resistance "
                                   "0.015\n"),
            std::string::npos);
  // The speed marks are reached, as under the classic law.
  EXPECT_EQ(report.stdoutText.find("not reached"), std::string::npos);
}

TEST(LawCliTest, RollingResistanceSlowsTheRoadLawAlone) {
  const auto trap = [](std::vector<std::string> options) {
    options.insert(options.begin(), {"estimate", "--format", "csv"});
    const ProgramResult result = RunQuorvel(options);
    EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
    return std::stod(CellOf(result.stdoutText, "quarter_mile_speed_mph"));
  };
  const double rolling = trap({"--law", "road"});
  EXPECT_LT(trap({"--law", "road", "--rolling-resistance", "0.05"}), rolling);
  EXPECT_GT(trap({"--law", "road", "--rolling-resistance", "0"}), rolling);
  // A density given is kept: thinner air, a faster car.
  EXPECT_GT(trap({"--law", "road", "--air-density", "0.002"}), rolling);
}

TEST(LawCliTest, GearboxPresetsAreTheLawsOwn) {
  const auto shiftTime = [](std::vector<std::string> options) {
    options.insert(options.begin(), {"estimate", "--format", "csv"});
    const ProgramResult result = RunQuorvel(options);
    EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
    return CellOf(result.stdoutText, "shift_time_s");
  };
  EXPECT_EQ(shiftTime({"--gearbox", "8AT"}), "0.38");
  EXPECT_EQ(shiftTime({"--gearbox", "8AT", "--law", "road"}), "0.06");
  // In either order: the law is read before the gearbox is applied.
  EXPECT_EQ(shiftTime({"--law", "road", "--gearbox", "6MT"}), "0.13");
  EXPECT_EQ(
      shiftTime({"--law", "road", "--gearbox", "6MT", "--shift-time", "0.5"}),
      "0.5");
  const ProgramResult batch =
      RunQuorvel({"batch", "-"}, "law,trans\nroad,8AT\nclassic,8AT\n");
  ASSERT_EQ(batch.exitStatus, 0) << batch.stderrText;
  EXPECT_EQ(CellOf(batch.stdoutText, "shift_time_s", 1), "0.06");
  EXPECT_EQ(CellOf(batch.stdoutText, "shift_time_s", 2), "0.38");
}

TEST(LawCliTest, WeatherGivesTheAirAndUnderTheRoadLawThePower) {
  const auto cells = [](std::vector<std::string> options) {
    options.insert(options.begin(),
                   {"estimate", "--format", "csv", "--columns",
                    "air_density_slug_ft3,quarter_mile_speed_mph"});
    const ProgramResult result = RunQuorvel(options);
    EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
    return std::make_pair(
        std::stod(CellOf(result.stdoutText, "air_density_slug_ft3")),
        std::stod(CellOf(result.stdoutText, "quarter_mile_speed_mph")));
  };
  // The standard atmosphere at 1600 m: 1.0470 kg/m3, 0.0020315 slug/ft3;
  // written either way, the same air.
  const auto metres = cells({"--altitude", "1600m"});
  EXPECT_NEAR(metres.first, 0.0020315, 2e-6);
  EXPECT_EQ(cells({"--altitude", "5249.344ft"}).first, metres.first);
  EXPECT_EQ(cells({"--altitude", "1600m", "--temperature", "59F"}),
            cells({"--altitude", "1600m", "--temperature", "15C"}));
  // The classic law reads the density alone: as --air-density gives it.
  EXPECT_EQ(cells({"--air-density", "0.0020326301"}).second, metres.second);
  // The road law loses power too: slower than in the same air given as a
  // density.
  const auto road = cells({"--law", "road", "--altitude", "1600m"});
  EXPECT_LT(road.second,
            cells({"--law", "road", "--air-density", "0.0020326301"}).second);
  // J1349's reference air leaves the power as rated.
  const ProgramResult reference =
      RunQuorvel({"estimate", "--law", "road", "--temperature", "25C",
                  "--pressure", "99kPa"});
  EXPECT_NE(reference.stdoutText.find("power x 0.99"), std::string::npos)
      << reference.stdoutText;
}

TEST(LawCliTest, IntervalsAreOrderedAroundTheirFigures) {
  const ProgramResult row = RunQuorvel(
      {"estimate", "--law", "road", "--intervals", "--format", "csv"});
  ASSERT_EQ(row.exitStatus, 0) << row.stderrText;
  for (const std::string figure :
       {"zero_to_sixty_s", "quarter_mile_time_s", "quarter_mile_speed_mph"}) {
    const double low = std::stod(CellOf(row.stdoutText, figure + "_low"));
    const double value = std::stod(CellOf(row.stdoutText, figure));
    const double high = std::stod(CellOf(row.stdoutText, figure + "_high"));
    EXPECT_LT(low, value) << figure;
    EXPECT_LT(value, high) << figure;
  }
  // The report gives them beside the figures.
  const ProgramResult report = RunQuorvel({"estimate", "--law", "road"});
  EXPECT_NE(report.stdoutText.find("13.898, likely  13.2 to  14.5\n"),
            std::string::npos)
      << report.stdoutText;
  // A figure not reached has no band.
  const ProgramResult slow =
      RunQuorvel({"estimate", "--law", "road", "--intervals", "--format", "csv",
                  "--horsepower", "20"});
  EXPECT_EQ(CellOf(slow.stdoutText, "zero_to_sixty_s_low"), "");
  EXPECT_NE(CellOf(slow.stdoutText, "quarter_mile_time_s_low"), "");
  // The classic law has none, and metric columns none.
  EXPECT_EQ(RunQuorvel({"estimate", "--intervals", "--format", "csv"})
                .stdoutText.find("_low"),
            std::string::npos);
  EXPECT_EQ(RunQuorvel({"estimate", "--law", "road", "--intervals", "--units",
                        "metric", "--format", "csv"})
                .exitStatus,
            2);
}

TEST(LawCliTest, ClassicRowsAreAsTheyWere) {
  const ProgramResult plain = RunQuorvel({"estimate", "--format", "csv"});
  const ProgramResult classic =
      RunQuorvel({"estimate", "--format", "csv", "--law", "classic"});
  ASSERT_EQ(plain.exitStatus, 0);
  EXPECT_EQ(classic.stdoutText, plain.stdoutText);
  EXPECT_TRUE(plain.stdoutText.starts_with("horsepower,"));
  // A file with a column law: its classic rows too.
  const ProgramResult batch = RunQuorvel(
      {"batch", "-"}, "law,horsepower\nclassic,345\n,345\nroad,345\n");
  ASSERT_EQ(batch.exitStatus, 0) << batch.stderrText;
  EXPECT_EQ(CellOf(batch.stdoutText, "quarter_mile_time_s", 1),
            CellOf(plain.stdoutText, "quarter_mile_time_s"));
  EXPECT_EQ(CellOf(batch.stdoutText, "quarter_mile_time_s", 2),
            CellOf(plain.stdoutText, "quarter_mile_time_s"));
  EXPECT_NE(CellOf(batch.stdoutText, "quarter_mile_time_s", 3),
            CellOf(plain.stdoutText, "quarter_mile_time_s"));
  EXPECT_EQ(batch.stderrText, "");
}

TEST(LawCliTest, RefusesWhatTheLawsDoNotTake) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {{"estimate", "--law", "warp"}, "", "--law 'warp' is not one of"},
      {{"estimate", "--rolling-resistance", "0.01"},
       "",
       "the classic law has no rolling resistance"},
      {{"trace", "--law", "road", "--rolling-resistance", "0.5"},
       "",
       "'0.5' is not a number from 0 to 0.1"},
      {{"sweep", "--law", "Road"}, "", "--law 'Road' is not one of"},
      {{"estimate", "--altitude", "1000m", "--air-density", "0.002"},
       "",
       "gives the air density: not with --air-density"},
      {{"match", "--temperature", "25K", "--target", "quarter_mile_time_s=13"},
       "",
       "--temperature '25K' is not a temperature"},
      {{"plot", "--pressure", "200kPa", "-o", "/dev/null"},
       "",
       "--pressure '200kPa' is not a pressure"},
      {{"batch", "--humidity", "120", "-"},
       "horsepower\n300\n",
       "--humidity '120' is not a relative humidity"},
      {{"batch", "--law", "classic", "--rolling-resistance", "0.01", "-"},
       "horsepower\n300\n",
       "the classic law has no rolling resistance"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunQuorvel(c.arguments, c.input);
    EXPECT_EQ(result.exitStatus, 2) << c.arguments.at(1);
    EXPECT_NE(result.stderrText.find(c.message), std::string::npos)
        << result.stderrText;
  }
  // A row's own law that does not read rejects the row alone.
  const ProgramResult batch =
      RunQuorvel({"batch", "-"}, "law,horsepower\nwarp,300\nroad,300\n");
  EXPECT_EQ(batch.exitStatus, 1);
  EXPECT_NE(batch.stdoutText.find("rejected: column law 'warp' is not one of "
                                  "classic, road"),
            std::string::npos)
      << batch.stdoutText;
  EXPECT_EQ(CellOf(batch.stdoutText, "status", 2), "ok");
}

}  // namespace
}  // namespace quorvel::testing
