// Vehicle values written with units, through the whole program: options,
// file columns and cells, sweep axes give the output the same values in
// the program's units give, and each mistake is one line and status 2.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace quorvel::testing {
namespace {

using Arguments = std::vector<std::string>;

// The same car in the program's units and in others. The metric texts are
// the exact products (345 hp is 257.2664556958832259 kW, 3400 lb is
// 1542.214058 kg, 9.72 sq ft is 0.9030175488 m²), or the shortest texts of
// the unit that read back as the same float (304.1609 PS is 300 hp,
// 1.2369092 kg/m³ is 0.0024 slug/ft³, 2.0903184 m² is 22.5 sq ft).
const struct SameCar {
  Arguments imperial;
  Arguments metric;
} kSameCars[] = {
    {{"--horsepower", "345", "--weight", "3400", "--grill-area", "9.72",
      "--windshield-area", "13.61", "--windshield-angle", "30"},
     {"--horsepower", "257.2664556958832259kW", "--weight", "1542.2140580kg",
      "--grill-area", "0.9030175488 m2", "--windshield-area", "1.2644103744M2",
      "--windshield-angle", "30deg"}},
    {{"--horsepower", "300", "--weight", "2800", "--air-density", "0.0024",
      "--frontal-area", "22.5", "--wheelspin-time", "1.5",
      "--drivetrain-efficiency", "85"},
     {"--horsepower", "304.1609 PS", "--weight", "1270.0586kg", "--air-density",
      "1.2369092kg/m3", "--frontal-area", "2.0903184m\xC2\xB2",
      "--wheelspin-time", "1.5s", "--drivetrain-efficiency", "85%"}},
};

Arguments Joined(Arguments command, const Arguments& options) {
  command.insert(command.end(), options.begin(), options.end());
  return command;
}

TEST(UnitsCliTest, OptionsInAnyUnitPrintWhatTheProgramsUnitsPrint) {
  const Arguments commands[] = {
      {"estimate"},
      {"estimate", "--format", "csv", "--exact"},
      {"trace", "--every", "1"},
      {"match", "--target", "quarter_mile_time_s=13.8", "--solve",
       "drag_coefficient"}};
  for (const SameCar& car : kSameCars) {
    for (const Arguments& command : commands) {
      SCOPED_TRACE(car.metric[1] + " " + command[0]);
      const ProgramResult imperial = RunQuorvel(Joined(command, car.imperial));
      const ProgramResult metric = RunQuorvel(Joined(command, car.metric));
      ASSERT_EQ(imperial.exitStatus, 0) << imperial.stderrText;
      EXPECT_EQ(metric.exitStatus, 0) << metric.stderrText;
      EXPECT_EQ(metric.stdoutText, imperial.stdoutText);
    }
  }
}

TEST(UnitsCliTest, BatchReadsMetricColumnsAndCellsWithUnits) {
  const std::string imperial =
      "name,horsepower,weight_lb,grill_area_sqft,air_density_slug_ft3\n"
      "a,345,3400,9.72,0.002\n"
      "b,300,2800,12,0.0024\n";
  const std::string metric =
      "name,power_ps,weight_kg,grill_area_m2,air_density_kg_m3\n"
      "a,257.2664556958832259 kW,1542.2140580,0.9030175488,1.0307577\n"
      "b,304.1609,2800 lb,12 sqft,1.2369092\n";
  const ProgramResult expected = RunQuorvel({"batch"}, imperial);
  ASSERT_EQ(expected.exitStatus, 0) << expected.stderrText;
  const ProgramResult result = RunQuorvel({"batch"}, metric);
  EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
  EXPECT_EQ(result.stdoutText, expected.stdoutText);
  EXPECT_EQ(result.stderrText, "");
}

// 453.59237 kg is 1000 lb exactly: the range in kg is the range in lb.
TEST(UnitsCliTest, SweepRangesTakeTheUnitAtTheirEnd) {
  const ProgramResult expected = RunQuorvel(
      {"sweep", "--weight", "1000:3000:1000", "--horsepower", "300,400"});
  ASSERT_EQ(expected.exitStatus, 0) << expected.stderrText;
  const ProgramResult result =
      RunQuorvel({"sweep", "--weight", "453.59237:1360.77711:453.59237kg",
                  "--horsepower", "223.70996,298.279948632908088kW"});
  EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
  EXPECT_EQ(result.stdoutText, expected.stdoutText);
}

TEST(UnitsCliTest, MistakesAreOneLineAndStatusTwo) {
  const struct {
    Arguments arguments;
    std::string input;
    std::string message;
  } cases[] = {
      {{"estimate", "--weight", "300kW"},
       "",
       "quorvel: --weight '300kW': kW is a unit of power; a weight takes lb "
       "or kg (see 'quorvel estimate --help')"},
      {{"estimate", "--weight", "1500", "kg"},
       "",
       "quorvel: unexpected argument 'kg' after --weight 1500: write the "
       "number and its unit as one argument: --weight 1500kg or --weight "
       "'1500 kg' (see 'quorvel estimate --help')"},
      {{"sweep", "--wei=1000:2000:500", "KG", "--horsepower", "300"},
       "",
       "quorvel: unexpected argument 'KG' after --weight 1000:2000:500: "
       "write the number and its unit as one argument: --weight "
       "1000:2000:500KG or --weight '1000:2000:500 KG' (see 'quorvel sweep "
       "--help')"},
      // Not after a vehicle option's value: the usual message.
      {{"estimate", "kg", "--weight", "1500"},
       "",
       "quorvel: unexpected argument 'kg' (see 'quorvel estimate --help')"},
      {{"estimate", "--weight", "50kg"},
       "",
       "quorvel: --weight 50kg is outside the accepted range 90.718474 to "
       "9071.847 kg (see 'quorvel estimate --help')"},
      {{"sweep", "--weight", "50:1000:50kg"},
       "",
       "quorvel: --weight 50kg is outside the accepted range 90.718474 to "
       "9071.847 kg (see 'quorvel sweep --help')"},
      {{"estimate", "--drag-coefficient", "0.3kg"},
       "",
       "quorvel: --drag-coefficient '0.3kg': write the number alone, without "
       "a unit (see 'quorvel estimate --help')"},
      {{"trace", "--horsepower", "250kWh"},
       "",
       "quorvel: --horsepower '250kWh': unknown unit 'kWh'; a power takes "
       "hp or PS or kW; did you mean 'kW'? (see 'quorvel trace --help')"},
      {{"batch"},
       "name,weight_lb,weight_kg\na,3000,1400\n",
       "quorvel: standard input: columns 'weight_lb' and 'weight_kg' give the "
       "same value in two units; keep one (see 'quorvel batch --help')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProgramResult result = RunQuorvel(c.arguments, c.input);
    EXPECT_EQ(result.stderrText, c.message + "\n");
    EXPECT_EQ(result.stdoutText, "");
    EXPECT_EQ(result.exitStatus, 2);
  }
}

// A row of a file is rejected in its column's unit and the rest computed.
TEST(UnitsCliTest, BatchRejectsARowInItsColumnsUnit) {
  const ProgramResult result =
      RunQuorvel({"batch"}, "name,weight_kg\na,1500\nb,50\nc,20 kW\n");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.stdoutText.find(
                ",rejected: weight_kg 50kg is outside the accepted range "
                "90.718474 to 9071.847 kg\n"),
            std::string::npos)
      << result.stdoutText;
  EXPECT_NE(result.stdoutText.find(",rejected: weight_kg '20 kW': kW is a "
                                   "unit of power; a weight takes lb or kg\n"),
            std::string::npos)
      << result.stdoutText;
}

}  // namespace
}  // namespace quorvel::testing
