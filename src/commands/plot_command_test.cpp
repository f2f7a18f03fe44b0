/*
 * Tests ReadPlotVehicles on small CSV texts held in a StringSource: how rows are named, which rows
 * are left out and with what reason, how row values reach the vehicle, and which files fail
 * outright. Only the reader is exercised here, not RunPlot.
 */
#include "commands/plot_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "charts/run_chart.h"
#include "io/testing/console_doubles.h"

namespace quorvel::commands {
namespace {

using quorvel::testing::StringSource;

// A header and `count` valid rows named car0, car1 and so on, each with 345 horsepower. It is used
// to reach the chart's row limit exactly, and to pass it by one.
std::string Rows(int count) {
  std::string text = "name,horsepower\n";
  for (int i = 0; i < count; ++i) text += "car" + std::to_string(i) + ",345\n";
  return text;
}

TEST(ReadPlotVehiclesTest, NamesRowsAndLeavesOutRejectedOnes) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> names;    // drawn, in order
    std::vector<std::string> leftOut;  // exact
  } cases[] = {
      {"names from the column, empty ones by number",
       "name,weight_lb\nCoupe,2900\n,3000\n\"a, b\",3100\n",
       {"Coupe", "row 2", "a, b"},
       {}},
      {"no name column", "horsepower\n300\n400\n", {"row 1", "row 2"}, {}},
      {"rejected rows named with their reason",
       "name,horsepower\nok,300\nbad,fast\n,6000\nshort\n",
       {"ok"},
       {"row 2 ('bad'): horsepower 'fast' is not a plain decimal number",
        "row 3: horsepower 6000 is outside the accepted range 1 to 5000",
        "row 4 ('short'): 1 fields where the header has 2"}},
      {"a header alone", "name,horsepower\n", {}, {}},
      {"as many rows as a chart holds",
       Rows(charts::kMaxChartedRuns),
       {"car0", "car1", "car2", "car3", "car4", "car5", "car6", "car7"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StringSource source(c.text, 7);
    const auto read = ReadPlotVehicles(source, "'cars.csv'");
    ASSERT_TRUE(read.has_value()) << read.error();
    std::vector<std::string> names;
    for (const NamedVehicle& vehicle : read->vehicles) {
      names.push_back(vehicle.name);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(read->leftOut, c.leftOut);
    // Every line after the header is either drawn or left out, so the two counts add up to the
    // newline count less one. This holds because each case ends every line with a newline and has
    // no blank rows.
    EXPECT_EQ(read->vehicles.size() + read->leftOut.size(),
              static_cast<std::size_t>(
                  std::count(c.text.begin(), c.text.end(), '\n') - 1));
  }
}

TEST(ReadPlotVehiclesTest, RowsAreReadAsBatchReadsThem) {
  StringSource source("weight_lb,quarter_mile_shifts\n2900,3\n", 100);
  const auto read = ReadPlotVehicles(source, "'cars.csv'");
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->vehicles.size(), 1u);
  // Columns the file leaves out take the default vehicle's values, as horsepower does here.
  EXPECT_EQ(read->vehicles[0].vehicle.spec.weightPounds, 2900.0f);
  EXPECT_EQ(read->vehicles[0].vehicle.spec.quarterMileShifts, 3);
  EXPECT_EQ(read->vehicles[0].vehicle.spec.horsepower,
            DefaultVehicle().horsepower);
}

TEST(ReadPlotVehiclesTest, FilesThatCannotBeChartedAreErrors) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "'cars.csv' has no header row"},
      {"name,horsepowr\n", "'cars.csv': unknown column 'horsepowr'"},
      {Rows(charts::kMaxChartedRuns + 1),
       "'cars.csv' has more than 8 rows, more than a chart holds"},
      {"name,horsepower\n\"open\n",
       "'cars.csv' line 2: a quoted field is not closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    StringSource source(c.text, 5);
    const auto read = ReadPlotVehicles(source, "'cars.csv'");
    ASSERT_FALSE(read.has_value());
    // Only the start of each message is compared, so any text the reader adds after it is not
    // pinned by this test.
    EXPECT_EQ(read.error().substr(0, c.error.size()), c.error);
  }
}

}  // namespace
}  // namespace quorvel::commands
