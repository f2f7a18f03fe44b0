// --units through the whole program: every metric cell is the imperial
// run's float converted (a figure in double, printed with the report's
// three decimals; an input as a text of its unit that reads back as the
// float), the columns renamed and in the same order, the implied
// 0-100kmh mark, the metric report's layout and the usage errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/decimal_text.h"
#include "io/testing/lines.h"
#include "model/units.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

// A column metric renames: its imperial name, its metric name, what it
// measures, and whether it is an input (echoed) or a figure (converted).
struct Renamed {
  const char* imperial;
  const char* metric;
  Quantity quantity;
  bool input;
};
constexpr Renamed kRenamed[] = {
    {"horsepower", "power_kw", Quantity::kPower, true},
    {"weight_lb", "weight_kg", Quantity::kMass, true},
    {"grill_area_sqft", "grill_area_m2", Quantity::kArea, true},
    {"windshield_area_sqft", "windshield_area_m2", Quantity::kArea, true},
    {"air_density_slug_ft3", "air_density_kg_m3", Quantity::kDensity, true},
    {"frontal_area_sqft", "frontal_area_m2", Quantity::kArea, false},
    // The times to the report's mph marks, the same seconds, say the mph.
    {"zero_to_sixty_s", "zero_to_sixty_mph_s", Quantity::kTime, false},
    {"zero_to_eighty_s", "zero_to_eighty_mph_s", Quantity::kTime, false},
    {"zero_to_hundred_s", "zero_to_hundred_mph_s", Quantity::kTime, false},
    {"sixty_to_eighty_s", "sixty_to_eighty_mph_s", Quantity::kTime, false},
    {"quarter_mile_speed_mph", "quarter_mile_speed_kmh", Quantity::kSpeed,
     false},
    {"quarter_mile_wind_force_lb", "quarter_mile_wind_force_n",
     Quantity::kForce, false},
    {"simulation_distance_ft", "simulation_distance_m", Quantity::kDistance,
     false},
    {"top_speed_mph", "top_speed_kmh", Quantity::kSpeed, false},
    {"top_speed_wind_force_lb", "top_speed_wind_force_n", Quantity::kForce,
     false},
    {"top_speed_distance_ft", "top_speed_distance_m", Quantity::kDistance,
     false},
    {"speed_at_660_ft_mph", "speed_at_660_ft_kmh", Quantity::kSpeed, false},
    {"speed_at_60_ft_mph", "speed_at_60_ft_kmh", Quantity::kSpeed, false},
    {"huntington_quarter_mile_speed_mph", "huntington_quarter_mile_speed_kmh",
     Quantity::kSpeed, false},
    {"fox_quarter_mile_speed_mph", "fox_quarter_mile_speed_kmh",
     Quantity::kSpeed, false},
    {"hale_quarter_mile_speed_mph", "hale_quarter_mile_speed_kmh",
     Quantity::kSpeed, false},
    // match's answer, solving the power.
    {"low", "low", Quantity::kPower, true},
    {"high", "high", Quantity::kPower, true},
    {"value", "value", Quantity::kPower, true},
    // The trace's columns.
    {"speed_mph", "speed_kmh", Quantity::kSpeed, false},
    {"distance_ft", "distance_m", Quantity::kDistance, false},
    {"wind_force_lb", "wind_force_n", Quantity::kForce, false},
};

const Renamed* RenamedColumn(const std::string& imperial) {
  for (const Renamed& renamed : kRenamed) {
    if (imperial == renamed.imperial) return &renamed;
  }
  return nullptr;
}

double MetricSize(Quantity quantity) {
  return UnitOf(quantity, UnitSystem::kMetric).perProgramUnit;
}

// Checks the CSV `metric` cell by cell against the same rows written in
// imperial, with the report's digits (`imperial`) and exactly (`exact`).
void ExpectConverted(const std::string& imperial, const std::string& exact,
                     const std::string& metric) {
  const std::vector<std::string> imperialLines = Lines(imperial);
  const std::vector<std::string> exactLines = Lines(exact);
  const std::vector<std::string> metricLines = Lines(metric);
  ASSERT_EQ(metricLines.size(), imperialLines.size()) << metric;
  ASSERT_EQ(exactLines.size(), imperialLines.size()) << exact;
  ASSERT_GT(imperialLines.size(), 1u);
  const std::vector<std::string> header = Cells(imperialLines[0]);
  const std::vector<std::string> metricHeader = Cells(metricLines[0]);
  ASSERT_EQ(metricHeader.size(), header.size()) << metricLines[0];
  for (std::size_t column = 0; column < header.size(); ++column) {
    const Renamed* renamed = RenamedColumn(header[column]);
    EXPECT_EQ(metricHeader[column],
              renamed != nullptr ? renamed->metric : header[column]);
  }
  for (std::size_t line = 1; line < imperialLines.size(); ++line) {
    const std::vector<std::string> row = Cells(imperialLines[line]);
    const std::vector<std::string> exactRow = Cells(exactLines[line]);
    const std::vector<std::string> metricRow = Cells(metricLines[line]);
    ASSERT_EQ(metricRow.size(), row.size()) << metricLines[line];
    // A rejected row repeats its cells as given, a bare number of the
    // program's unit with that unit, since its column is now named for
    // another; the defaults that stand in for missing ones are the
    // program's, and converted.
    const bool rejected = row.back().starts_with("rejected");
    // A given frontal area leaves grill, windshield and angle empty and is
    // an input, written as one: its shortest text reads back as its float.
    const auto grill = std::ranges::find(header, "grill_area_sqft");
    const bool areaGiven = !rejected && grill != header.end() &&
                           row[grill - header.begin()].empty();
    for (std::size_t column = 0; column < header.size(); ++column) {
      const std::string where = header[column] + " in " + metricLines[line];
      const Renamed* renamed = RenamedColumn(header[column]);
      if (const Renamed* named = RenamedColumn(row[column]);
          renamed == nullptr && named != nullptr) {
        // match's solve names the parameter by its column.
        EXPECT_EQ(metricRow[column], named->metric) << where;
        continue;
      }
      if (renamed == nullptr || row[column].empty() ||
          (rejected && metricRow[column] == row[column])) {
        EXPECT_EQ(metricRow[column], row[column]) << where;
        continue;
      }
      if (rejected && header[column] == "weight_lb") {
        // The fixture's rejected rows give their weight in pounds.
        EXPECT_EQ(metricRow[column], row[column] + " lb") << where;
        continue;
      }
      const float value = std::strtof(exactRow[column].c_str(), nullptr);
      const double size = MetricSize(renamed->quantity);
      if (renamed->input ||
          (areaGiven && header[column] == "frontal_area_sqft")) {
        // The text of kilograms reads back as the float of pounds.
        EXPECT_EQ(static_cast<float>(
                      std::strtod(metricRow[column].c_str(), nullptr) / size),
                  value)
            << where;
      } else {
        EXPECT_EQ(metricRow[column],
                  FixedText(static_cast<double>(value) * size, 3))
            << where;
      }
    }
  }
}

// Runs `arguments` in imperial, exactly and in metric, and compares.
void ExpectMetricRun(std::vector<std::string> arguments,
                     const std::string& input = "") {
  const ProgramResult imperial = RunQuorvel(arguments, input);
  ASSERT_LE(imperial.exitStatus, 1) << imperial.stderrText;
  std::vector<std::string> exactArguments = arguments;
  exactArguments.push_back("--exact");
  const ProgramResult exact = RunQuorvel(exactArguments, input);
  arguments.insert(arguments.end(), {"--units", "metric"});
  const ProgramResult metric = RunQuorvel(arguments, input);
  EXPECT_EQ(metric.exitStatus, imperial.exitStatus) << metric.stderrText;
  ExpectConverted(imperial.stdoutText, exact.stdoutText, metric.stdoutText);
}

// Vehicles of every kind of row: the default, a fast one, one with its
// frontal area and air density given, one too slow for 100 mph.
const std::vector<std::vector<std::string>> kVehicles = {
    {},
    {"--horsepower", "400", "--weight", "2900"},
    {"--frontal-area", "24", "--drag-coefficient", "0.35", "--air-density",
     "0.0023", "--weight", "3845.5"},
    {"--horsepower", "90", "--weight", "4000", "--grill-area", "12.3"},
};

// Without --marks metric would add a column the imperial run has not; an
// explicit list keeps the two runs' columns alike.
TEST(UnitsCliTest, EstimateAndTraceWriteTheImperialFloatsConverted) {
  for (const std::vector<std::string>& vehicle : kVehicles) {
    std::vector<std::string> estimate = {"estimate", "--format",
                                         "csv",      "--formulas",
                                         "--marks",  "eighth,0-100kmh"};
    estimate.insert(estimate.end(), vehicle.begin(), vehicle.end());
    ExpectMetricRun(estimate);
    std::vector<std::string> trace = {"trace", "--format", "csv", "--every",
                                      "0.5",   "--marks",  "400m"};
    trace.insert(trace.end(), vehicle.begin(), vehicle.end());
    ExpectMetricRun(trace);
    std::vector<std::string> match = {"match", "--format", "csv", "--target",
                                      "quarter_mile_time_s=14"};
    match.insert(match.end(), vehicle.begin(), vehicle.end());
    if (vehicle.empty() || vehicle[0] != "--horsepower") {
      ExpectMetricRun(match);
    }
  }
}

TEST(UnitsCliTest, BatchAndSweepRowsWriteTheImperialFloatsConverted) {
  ExpectMetricRun({"batch", "--marks", "60ft,0-100kmh"},
                  "name,horsepower,weight_lb,frontal_area_sqft\n"
                  "a,345,3400,\nb,125.5,1500.25,\nc,700,4400,21.7\n"
                  // Rejected: its cells as given, with their unit, under
                  // metric names.
                  "d,12abc,3000,\n");
  const ProgramResult rejected =
      RunQuorvel({"batch", "--units", "metric"}, "weight_lb\n1e9\n");
  EXPECT_TRUE(Lines(rejected.stdoutText)
                  .at(1)
                  .starts_with("257.26646,0.29,1e9 lb,0.9030176,"))
      << rejected.stdoutText;
  ExpectMetricRun({"sweep", "--marks", "0-100kmh", "--horsepower",
                   "100:700:150", "--weight", "1500,3333.3",
                   "--windshield-area", "9.9"});
}

// Metric output is a vehicle file too: its rows read back, the frontal
// area rounded in square metres beside the three that give it included,
// and give the same rows again.
TEST(UnitsCliTest, MetricRowsReadBackAsTheSameCars) {
  const ProgramResult written =
      RunQuorvel({"sweep", "--units", "metric", "--format", "csv",
                  "--grill-area", "2.5,9.72,17.3", "--weight", "1600kg"});
  ASSERT_EQ(written.exitStatus, 0) << written.stderrText;
  const ProgramResult again =
      RunQuorvel({"batch", "--units", "metric"}, written.stdoutText);
  ASSERT_EQ(again.exitStatus, 0) << again.stderrText << again.stdoutText;
  const std::vector<std::string> rows = Lines(written.stdoutText);
  const std::vector<std::string> readBack = Lines(again.stdoutText);
  ASSERT_EQ(readBack.size(), rows.size());
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // The figures the file held are copied ahead of the row computed anew.
    EXPECT_TRUE(readBack[i].ends_with(rows[i])) << readBack[i];
  }
}

// Where a figure's column is named, in metric the mph times are named so;
// where either system's names are taken, the imperial name still is.
TEST(UnitsCliTest,
     TheMphTimesAreNamedByTheirMetricColumnsWhereColumnsAreNamed) {
  const struct {
    std::vector<std::string> arguments;
    const char* output;
  } cases[] = {
      {{"estimate", "--units", "metric", "--format", "csv", "--columns",
        "zero_to_sixty_s,sixty_to_eighty_mph_s"},
       "zero_to_sixty_mph_s,sixty_to_eighty_mph_s\n"},
      {{"estimate", "--units", "metric", "--format", "json", "--columns",
        "zero_to_hundred_mph_s"},
       "{\"zero_to_hundred_mph_s\":"},
      {{"estimate", "--format", "csv", "--columns", "zero_to_eighty_mph_s"},
       "zero_to_eighty_s\n"},
      {{"sweep", "--units", "metric", "--horsepower", "100:200:100", "--plot",
        "/dev/stdout", "--y", "zero_to_sixty_mph_s"},
       "power_kw,"},
      {{"match", "--units", "metric", "--format", "csv", "--target",
        "zero_to_sixty_mph_s=6"},
       "solve,low,high,value,status,power_kw,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const ProgramResult result = RunQuorvel(c.arguments);
    EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
    EXPECT_TRUE(result.stdoutText.starts_with(c.output)) << result.stdoutText;
  }
  // sweep's --y names the columns of the run's units; the other system's
  // name of one is answered with it.
  const ProgramResult y =
      RunQuorvel({"sweep", "--units", "metric", "--horsepower", "100:200:100",
                  "--plot", "/dev/stdout", "--y", "zero_to_sixty_s"});
  EXPECT_EQ(y.exitStatus, 2);
  EXPECT_NE(y.stderrText.find("did you mean 'zero_to_sixty_mph_s'?"),
            std::string::npos)
      << y.stderrText;
}

TEST(UnitsCliTest, JsonNamesTheMetricColumns) {
  const ProgramResult csv =
      RunQuorvel({"estimate", "--units", "metric", "--format", "csv"});
  const ProgramResult json =
      RunQuorvel({"estimate", "--units", "metric", "--format", "json"});
  ASSERT_EQ(json.exitStatus, 0) << json.stderrText;
  const std::vector<std::string> header = Cells(Lines(csv.stdoutText).at(0));
  const std::vector<std::string> row = Cells(Lines(csv.stdoutText).at(1));
  for (std::size_t i = 0; i + 2 < header.size(); ++i) {
    EXPECT_NE(json.stdoutText.find("\"" + header[i] + "\":" + row[i]),
              std::string::npos)
        << header[i] << " in " << json.stdoutText;
  }
}

TEST(UnitsCliTest, MetricAddsTheMarkZeroToHundredKmhUnlessMarksAreGiven) {
  const struct {
    std::vector<std::string> arguments;
    const char* lastColumns;
  } cases[] = {
      {{"estimate", "--format", "csv"},
       "top_speed_distance_ft,within_model_ranges,status"},
      {{"estimate", "--format", "csv", "--units", "metric"},
       "top_speed_distance_m,time_to_100_kmh_s,within_model_ranges,status"},
      {{"estimate", "--format", "csv", "--units", "metric", "--marks",
        "eighth"},
       "top_speed_distance_m,time_to_660_ft_s,speed_at_660_ft_kmh,within_"
       "model_ranges,status"},
      {{"sweep", "--weight", "3000,3500", "--units", "metric"},
       "top_speed_distance_m,time_to_100_kmh_s,within_model_ranges,status"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = RunQuorvel(c.arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.stderrText;
    EXPECT_TRUE(Lines(result.stdoutText).at(0).ends_with(c.lastColumns))
        << result.stdoutText;
  }
  const ProgramResult report = RunQuorvel({"estimate", "--units", "metric"});
  EXPECT_TRUE(report.stdoutText.ends_with(
      "  Marks, with the run's allowances:       time s  speed km/h\n"
      "  0-100kmh                                 5.139\n"))
      << report.stdoutText;
}

// Beside the km/h marks a metric reader must not take the model's times to
// 60, 80 and 100 mph for km/h: each names its speed and unit; the imperial
// report keeps its words.
TEST(UnitsCliTest, MetricReportNamesTheSpeedOfEveryTime) {
  const ProgramResult metric =
      RunQuorvel({"estimate", "--units", "metric", "--horsepower", "97kW",
                  "--weight", "1254kg"});
  ASSERT_EQ(metric.exitStatus, 0) << metric.stderrText;
  const ProgramResult imperial =
      RunQuorvel({"estimate", "--horsepower", "97kW", "--weight", "1254kg"});
  const struct {
    const char* metricLabel;
    const char* imperialLabel;
  } labels[] = {
      {"  Zero to sixty mph time in seconds:     ",
       "  Zero to sixty time in seconds:         "},
      {"  Zero to eighty mph time in seconds:    ",
       "  Zero to eighty time in seconds:        "},
      {"  Zero to hundred mph time in seconds:   ",
       "  Zero to hundred time in seconds:       "},
      {"  Sixty to eighty mph time in seconds:   ",
       "  Sixty to eighty time in seconds:       "},
  };
  for (const auto& label : labels) {
    EXPECT_NE(metric.stdoutText.find(std::string("\n") + label.metricLabel),
              std::string::npos)
        << metric.stdoutText;
    EXPECT_EQ(metric.stdoutText.find(label.imperialLabel), std::string::npos)
        << metric.stdoutText;
    EXPECT_NE(imperial.stdoutText.find(std::string("\n") + label.imperialLabel),
              std::string::npos)
        << imperial.stdoutText;
  }
  // The car of the complaint: 0-100 km/h is shown without asking, the
  // 0-100 mph it does not reach is named as such.
  EXPECT_NE(
      metric.stdoutText.find("\n  0-100kmh                                 "
                             "9.216\n"),
      std::string::npos)
      << metric.stdoutText;
}

// The default air density, 1.031 kg/m3 in metric, is explained where a
// metric reader meets it: the report that shows it, --help and the topic.
TEST(UnitsCliTest, TheDefaultAirDensityIsCalledTheCalibratedValue) {
  const std::string note =
      "  Air density in kilograms per cubic metre:       1.031 \n"
      "  (the model's calibrated value; sea-level air is about 1.225)\n";
  const ProgramResult shown =
      RunQuorvel({"estimate", "--units", "metric", "--shift-time", "0.5"});
  ASSERT_EQ(shown.exitStatus, 0) << shown.stderrText;
  EXPECT_NE(shown.stdoutText.find(note), std::string::npos) << shown.stdoutText;
  const ProgramResult given = RunQuorvel(
      {"estimate", "--units", "metric", "--air-density", "1.2kg/m3"});
  EXPECT_EQ(given.stdoutText.find("calibrated"), std::string::npos)
      << given.stdoutText;
  const ProgramResult imperial =
      RunQuorvel({"estimate", "--shift-time", "0.5"});
  EXPECT_EQ(imperial.stdoutText.find("calibrated"), std::string::npos);
  const ProgramResult topic = RunQuorvel({"help", "units"});
  EXPECT_NE(topic.stdoutText.find("is\nthe model's calibrated value"),
            std::string::npos)
      << topic.stdoutText;
  EXPECT_NE(topic.stdoutText.find("1.225 kg/m3"), std::string::npos);
  const ProgramResult help = RunQuorvel({"estimate", "--help"});
  EXPECT_NE(help.stdoutText.find("default 0.002; 0.0005 to 0.003\n"
                                 "                          (calibrated, "
                                 "thinner than sea-level air's 0.00238)\n"),
            std::string::npos)
      << help.stdoutText;
  EXPECT_NE(help.stdoutText.find("(0.002 slug/ft3 = 1.0307577 kg/m3)"),
            std::string::npos);
}

// The metric report is the imperial one line for line, in the same
// columns, with the labels and values of the converted lines changed.
TEST(UnitsCliTest, MetricReportKeepsTheLayout) {
  const std::vector<std::string> arguments = {"estimate", "--frontal-area",
                                              "20", "--air-density", "0.0021"};
  const ProgramResult imperial = RunQuorvel(arguments);
  std::vector<std::string> metricArguments = arguments;
  metricArguments.insert(metricArguments.end(),
                         {"--units", "metric", "--marks", "60ft"});
  const ProgramResult metric = RunQuorvel(metricArguments);
  ASSERT_EQ(metric.exitStatus, 0) << metric.stderrText;
  const std::vector<std::string> imperialLines = Lines(imperial.stdoutText);
  const std::vector<std::string> metricLines = Lines(metric.stdoutText);
  ASSERT_GT(metricLines.size(), imperialLines.size());
  for (std::size_t i = 0; i < imperialLines.size(); ++i) {
    EXPECT_EQ(metricLines[i].size(), imperialLines[i].size()) << metricLines[i];
    // A line whose label keeps its unit keeps its value.
    if (metricLines[i].substr(0, 40) == imperialLines[i].substr(0, 40)) {
      EXPECT_EQ(metricLines[i], imperialLines[i]);
    }
  }
  const ProgramResult exact =
      RunQuorvel({"estimate", "--frontal-area", "20", "--air-density", "0.0021",
                  "--format", "csv", "--exact"});
  const std::vector<std::string> header = Cells(Lines(exact.stdoutText).at(0));
  const std::vector<std::string> row = Cells(Lines(exact.stdoutText).at(1));
  // "  " + the label in `labelWidth` columns + the value right-aligned in
  // `valueWidth`, as the report lays a line out.
  const auto line = [](std::string label, std::size_t labelWidth,
                       const std::string& value, std::size_t valueWidth) {
    label.resize(labelWidth, ' ');
    return "  " + label + std::string(valueWidth - value.size(), ' ') + value;
  };
  const auto converted = [&](const std::string& column, Quantity quantity) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] != column) continue;
      return FixedText(
          std::strtof(row[i].c_str(), nullptr) * MetricSize(quantity), 3);
    }
    return "no column " + column;
  };
  const std::string expected[] = {
      line("Quarter mile speed in kilometres per hour:", 44,
           converted("quarter_mile_speed_mph", Quantity::kSpeed), 9) +
          "\n",
      line("Top speed wind force in newtons:", 44,
           converted("top_speed_wind_force_lb", Quantity::kForce), 9) +
          "\n",
      line("Top speed distance in metres:", 44,
           converted("top_speed_distance_ft", Quantity::kDistance), 9) +
          "\n",
      // 20 sq ft and 0.0021 slug/cu ft.
      line("Car frontal area, square metres (given):", 41, "1.858", 12) + " \n",
      line("Air density in kilograms per cubic metre:", 41, "1.082", 12) +
          " \n",
      line("Marks, with the run's allowances:", 36, "time s", 10) +
          "  speed km/h\n",
  };
  for (const std::string& text : expected) {
    EXPECT_NE(metric.stdoutText.find(text), std::string::npos)
        << text << " in " << metric.stdoutText;
  }
}

TEST(UnitsCliTest, ChartsAreDrawnInMetric) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<const char*> texts;
  } cases[] = {
      {{"plot", "--units", "metric", "--output", "/dev/stdout"},
       {"speed (km/h)", "distance (m)",
        "0\xE2\x80\x93"
        "60 mph: 4.832 s",
        "0\xE2\x80\x93"
        "100 km/h: 5.139 s",
        "\xC2\xBC mile: 13.210 s, 173.136 km/h",
        "257.266 kW, 1542.214 kg, Cd 0.29"}},
      {{"sweep", "--units", "metric", "--weight", "1500,3000", "--horsepower",
        "100:500:100", "--plot", "/dev/stdout", "--y", "top_speed_kmh,0-100kmh",
        "--output", "/dev/null"},
       {"power (kW)", "top speed", "(km/h)", "weight 680.38856 kg"}},
  };
  for (const auto& c : cases) {
    const ProgramResult result = RunQuorvel(c.arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.stderrText;
    for (const char* text : c.texts) {
      EXPECT_NE(result.stdoutText.find(text), std::string::npos)
          << text << " in " << result.stdoutText;
    }
  }
}

TEST(UnitsCliTest, UsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"estimate", "--units", "si"},
       "quorvel: --units 'si' is not one of imperial, metric (see 'quorvel "
       "estimate --help')\n"},
      {{"batch", "--units", "Metric"},
       "quorvel: --units 'Metric' is not one of imperial, metric (see "
       "'quorvel batch --help')\n"},
      {{"estimate", "--units", "metric", "--exact", "--format", "csv"},
       "quorvel: --exact writes the model's floats, which are in the "
       "program's units: it does not go with --units metric (see 'quorvel "
       "estimate --help')\n"},
      {{"trace", "--exact", "--units", "metric"},
       "quorvel: --exact writes the model's floats, which are in the "
       "program's units: it does not go with --units metric (see 'quorvel "
       "trace --help')\n"},
      {{"estimate", "--units"},
       "quorvel: option '--units' needs a value (see 'quorvel estimate "
       "--help')\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = RunQuorvel(c.arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.stderrText, c.message);
    EXPECT_EQ(result.stdoutText, "");
  }
  // A chart's figures are named as the rows name them.
  const ProgramResult imperialName =
      RunQuorvel({"sweep", "--units", "metric", "--horsepower", "100:300:100",
                  "--plot", "/dev/null", "--y", "quarter_mile_speed_mph"});
  EXPECT_EQ(imperialName.exitStatus, 2);
  EXPECT_TRUE(imperialName.stderrText.starts_with(
      "quorvel: --y 'quarter_mile_speed_mph' is not a figure's output "
      "column; did you mean 'quarter_mile_speed_kmh'? (accepted: "
      "frontal_area_m2, "))
      << imperialName.stderrText;
}

}  // namespace
}  // namespace quorvel::testing
