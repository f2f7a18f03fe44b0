// quorvel match and --formulas from outside: the built program run with
// arguments, its standard output, the one line on standard error and the
// exit status.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "io/testing/lines.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

// JSON with float numbers, as the program writes them.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                         std::int64_t, std::uint64_t, float>;

// Nine significant digits read back as the same float.
std::string FloatArgument(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// The quarter-mile time that `estimate` prints for the default car with
// `horsepower`, to three decimals.
std::string PrintedTimeAt(float horsepower) {
  // Only the horsepower is given, so every other parameter is the program's default, the same car
  // that match calibrates.
  const ProgramResult result =
      RunQuorvel({"estimate", "--horsepower", FloatArgument(horsepower),
                  "--format", "json"});
  // EXPECT rather than ASSERT, because ASSERT cannot return from a function that yields a string;
  // a failed run still reaches the parse below.
  EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
  const Json row = Json::parse(result.stdoutText);
  char text[32];
  // Printed with %.3f, like the report's three decimals, because match defines its range by
  // printed text rather than by float equality.
  std::snprintf(text, sizeof text, "%.3f",
                static_cast<double>(row["quarter_mile_time_s"].get<float>()));
  return text;
}

// The target is given to three decimals and no --solve is passed, so the answer must name
// horsepower as the default solved parameter and say "exact".
TEST(MatchCliTest, TheDefaultCarsTimeGivesARangeHolding345Horsepower) {
  const ProgramResult result = RunQuorvel(
      {"match", "--target", "quarter_mile_time_s=13.210", "--format", "json"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.stderrText, "");
  const Json answer = Json::parse(result.stdoutText);
  EXPECT_EQ(answer["solve"], "horsepower");
  EXPECT_EQ(answer["status"], "exact");
  const float low = answer["low"].get<float>();
  const float high = answer["high"].get<float>();
  const float value = answer["value"].get<float>();
  // The range only has to contain 345; its ends are checked below by what estimate prints, not by
  // fixed numbers.
  EXPECT_LE(low, 345.0f);
  EXPECT_GE(high, 345.0f);
  EXPECT_LE(low, value);
  EXPECT_LE(value, high);
  // The calibrated car's figures carry the solved value exactly, and the answer's own status field
  // is not repeated among them.
  EXPECT_EQ(answer["figures"]["horsepower"].get<float>(), value);
  EXPECT_FALSE(answer["figures"].contains("status"));
  // The ends print the target; the floats just outside them do not.
  EXPECT_EQ(PrintedTimeAt(low), "13.210");
  EXPECT_EQ(PrintedTimeAt(high), "13.210");
  EXPECT_NE(PrintedTimeAt(std::nextafter(low, 0.0f)), "13.210");
  EXPECT_NE(PrintedTimeAt(std::nextafter(high, 2000.0f)), "13.210");
}

// One solve for weight_lb is written as CSV and as the plain report, and the report's numbers must
// be the CSV's text character for character.
TEST(MatchCliTest, EachFormatWritesTheSameAnswer) {
  const std::vector<std::string> target = {
      "match", "--target", "quarter_mile_time_s=14", "--solve", "weight_lb"};
  std::vector<std::string> csvArguments = target;
  csvArguments.insert(csvArguments.end(), {"--format", "csv"});
  const ProgramResult csv = RunQuorvel(csvArguments);
  EXPECT_EQ(csv.exitStatus, 0) << csv.stderrText;
  const std::vector<std::string> lines = Lines(csv.stdoutText);
  ASSERT_EQ(lines.size(), 2u) << csv.stdoutText;
  // The header's fixed answer columns come first, then the calibrated car's figures, starting with
  // horsepower.
  EXPECT_TRUE(lines[0].starts_with("solve,low,high,value,status,horsepower,"));
  // solve, low, high, value, status.
  std::vector<std::string> fields;
  // Takes the first five comma-separated cells of the data row. Each cell runs from start up to
  // the next comma, and start then moves one past that comma.
  for (std::size_t start = 0, field = 0; field < 5; ++field) {
    const std::size_t comma = lines[1].find(',', start);
    fields.push_back(lines[1].substr(start, comma - start));
    start = comma + 1;
  }
  EXPECT_EQ(fields[0], "weight_lb");
  EXPECT_EQ(fields[4], "exact");

  const ProgramResult report = RunQuorvel(target);
  EXPECT_EQ(report.exitStatus, 0) << report.stderrText;
  // The "about" line rounds the CSV value to a whole number. For example, a value of 3212.6 goes
  // through stod and lround and prints as "about 3213 lb". The range line repeats the CSV's low
  // and high text unchanged.
  EXPECT_TRUE(report.stdoutText.starts_with(
      "  about " + std::to_string(std::lround(std::stod(fields[3]))) +
      " lb gives the quarter mile in 14.000 s\n\n"
      "  Solved weight_lb for quarter_mile_time_s 14.000: exact\n"
      "  weight_lb " +
      fields[1] + " to " + fields[2] +
      " (both included) print it;\n"
      "  the report below is at weight_lb " +
      fields[3] + "\n"))
      << report.stdoutText;
  // The report below the answer is computed at the solved weight, so its quarter-mile line shows
  // the target time to three decimals, with the report's own padding.
  EXPECT_NE(report.stdoutText.find(
                "Quarter mile elapsed time in seconds:          14.000"),
            std::string::npos)
      << report.stdoutText;
}

// Beyond what the accepted range gives, and a speed mark the car stops
// reaching: the answer is still written, with status 1 and one line.
TEST(MatchCliTest, TargetsOutOfReachAnswerTheNearestWithStatusOne) {
  // Each case gives the extra arguments, the expected answer value (0 means it is not checked),
  // and the start of the stderr line.
  const struct {
    std::vector<std::string> arguments;
    float value;
    std::string message;
  } cases[] = {
      {{"--target", "quarter_mile_time_s=3"},
       5000.0f,
       "quorvel: quarter_mile_time_s 3.000 is out of reach by horsepower "
       "within 1 to 5000: the nearest is "},
      {{"--target", "top_speed_mph=400", "--solve", "drag_coefficient"},
       0.05f,
       "quorvel: top_speed_mph 400.000 is out of reach by drag_coefficient "
       "within 0.05 to 1.5: the nearest is "},
      {{"--target", "zero_to_hundred_s=40"},
       0.0f,
       "quorvel: zero_to_hundred_s 40.000 is out of reach by horsepower "
       "within 1 to 5000: the nearest is "},
      // Too large for a figure: named as written, on its own side.
      {{"--target", "quarter_mile_time_s=3.4e38"},
       1.0f,
       "quorvel: quarter_mile_time_s 3.4e38 is out of reach by horsepower "
       "within 1 to 5000: the nearest is 78.221 at 1\n"},
      {{"--target", "quarter_mile_time_s=-3.4e38"},
       5000.0f,
       "quorvel: quarter_mile_time_s -3.4e38 is out of reach by horsepower "
       "within 1 to 5000: the nearest is 6.834 at 5000\n"},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE labels any failure with the case's target text.
    SCOPED_TRACE(c.arguments[1]);
    std::vector<std::string> arguments = {"match", "--format", "json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = RunQuorvel(arguments);
    // Out of reach gives exit status 1, unlike usage errors (2) and write failures (3) tested
    // below. The JSON answer is still written to stdout.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(result.stderrText.starts_with(c.message)) << result.stderrText;
    // Exactly one newline means the diagnostic is a single line, however long the message is.
    EXPECT_EQ(
        std::count(result.stderrText.begin(), result.stderrText.end(), '\n'),
        1);
    const Json answer = Json::parse(result.stdoutText);
    EXPECT_EQ(answer["status"], "out of reach");
    // An out-of-reach answer has no range: low and high are the same single nearest value.
    EXPECT_EQ(answer["low"], answer["high"]);
    // The zero_to_hundred_s case gives no fixed value to compare, so only its message and its
    // single-point range are checked.
    if (c.value != 0.0f) {
      EXPECT_EQ(answer["value"].get<float>(), c.value);
    }
  }
  // Without --format the report echoes the target as typed, "3.4e38", rather than as a
  // three-decimal figure.
  const ProgramResult report =
      RunQuorvel({"match", "--target", "quarter_mile_time_s=3.4e38"});
  EXPECT_TRUE(report.stdoutText.starts_with(
      "  about 1 hp gives the quarter mile in 78.221 s\n\n"
      "  Solved horsepower for quarter_mile_time_s 3.4e38: out of reach\n"))
      << report.stdoutText;
  // The last power that still reaches 100 mph: its time is a figure, never
  // an empty one or 0.
  const ProgramResult mark = RunQuorvel(
      {"match", "--target", "zero_to_hundred_s=40", "--format", "json"});
  const Json figures = Json::parse(mark.stdoutText)["figures"];
  // is_number rejects the null JSON would hold for an empty figure; the bound below only checks
  // the time is above 13.
  ASSERT_TRUE(figures["zero_to_hundred_s"].is_number());
  EXPECT_GT(figures["zero_to_hundred_s"].get<float>(), 13.0f);
}

// In metric the line names the solved parameter, its range and the
// answer in the metric unit, and the nearest figure in the target's.
TEST(MatchCliTest, MetricOutOfReachIsSaidInMetric) {
  // Each case runs with --units metric; only the start of the message is fixed, and the tail is
  // matched against the JSON value below.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--target", "quarter_mile_time_s=3", "--solve", "power_kw"},
       "quorvel: quarter_mile_time_s 3.000 is out of reach by power_kw "
       "within 0.7456999 to 3728.4994: the nearest is "},
      {{"--target", "quarter_mile_speed_kmh=50", "--solve", "weight_kg"},
       "quorvel: quarter_mile_speed_kmh 50.000 is out of reach by weight_kg "
       "within 90.718474 to 9071.847: the nearest is "},
      {{"--target", "quarter_mile_speed_kmh=900"},
       "quorvel: quarter_mile_speed_kmh 900.000 is out of reach by power_kw "
       "within 0.7456999 to 3728.4994: the nearest is "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    std::vector<std::string> arguments = {"match", "--units", "metric",
                                          "--format", "json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = RunQuorvel(arguments);
    EXPECT_EQ(result.exitStatus, 1) << result.stderrText;
    EXPECT_TRUE(result.stderrText.starts_with(c.message)) << result.stderrText;
    // The answer as the JSON's value writes it.
    const std::size_t value = result.stdoutText.find("\"value\":") + 8;
    const std::string written = result.stdoutText.substr(
        value, result.stdoutText.find(',', value) - value);
    // The stderr line must end with the very text the JSON uses for the answer, so the two outputs
    // cannot round differently.
    EXPECT_TRUE(result.stderrText.ends_with(" at " + written + "\n"))
        << result.stderrText << written;
  }
  // The report's line on the answer says the range so too.
  const ProgramResult report = RunQuorvel(
      {"match", "--units", "metric", "--target", "quarter_mile_time_s=3"});
  // The report says the same metric range in words when no power in it reaches the target.
  EXPECT_NE(report.stdoutText.find(
                "no power_kw from 0.7456999 to 3728.4994 comes that far;"),
            std::string::npos)
      << report.stdoutText;
}

// --columns on match: the answer's and the calibrated car's columns in the
// order given, by either system's names; JSON flat; a column the answer
// lacks refused with the nearest.
TEST(MatchCliTest, ColumnsChooseTheAnswersColumns) {
  const std::vector<std::string> base = {"match", "--target",
                                         "quarter_mile_time_s=13.2"};
  // run appends the extra arguments to the shared match target, so each call solves the same
  // quarter-mile time.
  const auto run = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = base;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunQuorvel(arguments);
  };
  // The full JSON answer is the reference that the column-selected outputs are compared against.
  const ProgramResult whole = run({"--format", "json"});
  ASSERT_EQ(whole.exitStatus, 0) << whole.stderrText;
  const Json all = Json::parse(whole.stdoutText);

  const ProgramResult csv = run(
      {"--format", "csv", "--columns", "top_speed_mph,value,status,weight_kg"});
  ASSERT_EQ(csv.exitStatus, 0) << csv.stderrText;
  const std::vector<std::string> lines = Lines(csv.stdoutText);
  ASSERT_EQ(lines.size(), 2u);
  // weight_kg was asked for in an imperial run, and the header writes it under the run's own name,
  // weight_lb.
  EXPECT_EQ(lines[0], "top_speed_mph,value,status,weight_lb");
  const std::vector<std::string> cells = Cells(lines[1]);
  ASSERT_EQ(cells.size(), 4u) << lines[1];
  // CSV cells and JSON figures must carry the same numbers, so parsing each gives equal floats.
  EXPECT_EQ(std::stof(cells[0]), all["figures"]["top_speed_mph"].get<float>());
  EXPECT_EQ(std::stof(cells[1]), all["value"].get<float>());
  EXPECT_EQ(cells[2], "exact");
  EXPECT_EQ(std::stof(cells[3]), all["figures"]["weight_lb"].get<float>());

  const ProgramResult json =
      run({"--format", "json", "--columns",
           "within_model_ranges,solve,quarter_mile_time_s"});
  ASSERT_EQ(json.exitStatus, 0) << json.stderrText;
  // A single newline means the selected columns form one flat object on one line, with no nested
  // "figures".
  EXPECT_EQ(std::count(json.stdoutText.begin(), json.stdoutText.end(), '\n'),
            1);
  // Json uses ordered_map, whose equality compares keys in order, so this also checks that the
  // columns keep the order given.
  Json want;
  want["within_model_ranges"] = all["figures"]["within_model_ranges"];
  want["solve"] = "horsepower";
  want["quarter_mile_time_s"] = all["figures"]["quarter_mile_time_s"];
  EXPECT_EQ(Json::parse(json.stdoutText), want) << json.stdoutText;

  // A second target's columns and a mark's.
  const ProgramResult two =
      RunQuorvel({"match", "--format", "csv", "--target",
                  "quarter_mile_speed_mph=105", "--target", "eighth=8.5",
                  "--columns", "value_2,time_to_660_ft_s,solve_2"});
  ASSERT_EQ(two.exitStatus, 0) << two.stderrText;
  EXPECT_TRUE(two.stdoutText.starts_with("value_2,time_to_660_ft_s,solve_2\n"))
      << two.stdoutText;
  // The row's last cell is solve_2, the name of the parameter solved for the second target, here
  // shift_time_s.
  EXPECT_TRUE(two.stdoutText.ends_with(",shift_time_s\n")) << two.stdoutText;

  // A misspelt column gets a suggestion, an unknown one is named, and --columns without a machine
  // format is refused.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } refused[] = {
      {{"--format", "csv", "--columns", "value,vlaue"}, "did you mean 'value'"},
      {{"--format", "csv", "--columns", "status,name"},
       "'name' is not a column of these rows"},
      {{"--columns", "value"}, "add --format csv or --format json"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.arguments.back());
    const ProgramResult result = run(c.arguments);
    // Refusals are usage errors: status 2 and nothing on stdout.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.stdoutText, "");
    EXPECT_NE(result.stderrText.find(c.message), std::string::npos)
        << result.stderrText;
  }
}

TEST(MatchCliTest, BadTargetsAndSolvesAreUsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--target", "elapsed_time=13"},
       "--target 'elapsed_time=13': 'elapsed_time' is not a figure to match"},
      {{"--target", "quarter_mile_time_s=13.2s"},
       "--target 'quarter_mile_time_s=13.2s': '13.2s' is not a plain decimal "
       "number"},
      {{"--target", "quarter_mile_time_s"},
       "--target 'quarter_mile_time_s' is not FIGURE=VALUE"},
      {{}, "match needs --target FIGURE=VALUE"},
      {{"--target", "quarter_mile_time_s=13", "--solve", "grill_area_sqft"},
       "--solve 'grill_area_sqft' is not a parameter that can be solved for"},
      {{"--target", "top_speed_mph=170", "--solve", "weight_lb"},
       "top_speed_mph does not depend on weight_lb"},
      {{"--target", "quarter_mile_time_s=13", "--solve", "drag_coefficient",
        "--drag-coefficient", "0.3"},
       "--drag-coefficient is the parameter solved for"},
      {{"--target", "quarter_mile_time_s=13", "--horsepower", "300"},
       "--horsepower is the parameter solved for (the default)"},
      {{"--target", "quarter_mile_time_s=13", "--formulas"},
       "unknown option '--formulas'"},
      {{"--target", "quarter_mile_time_s=13", "--weight", "100"},
       "--weight 100 is outside the accepted range 200 to 20000"},
  };
  // Every usage error starts with "quorvel: " and the case's message, and ends by pointing to
  // match's help. --formulas, which estimate accepts, is unknown to match.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> arguments = {"match"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = RunQuorvel(arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.stdoutText, "");
    EXPECT_TRUE(result.stderrText.starts_with("quorvel: " + c.message))
        << result.stderrText;
    EXPECT_TRUE(result.stderrText.ends_with("(see 'quorvel match --help')\n"))
        << result.stderrText;
  }
}

// Metric match: a km/h target by its metric column, the power solved and
// written in kW, the weight in kg, either system's names accepted.
TEST(MatchCliTest, MetricSolvesKilowattsAndKilogramsFromKmhTargets) {
  const ProgramResult report =
      RunQuorvel({"match", "--units", "metric", "--target",
                  "quarter_mile_speed_kmh=137", "--solve", "power_kw"});
  ASSERT_EQ(report.exitStatus, 0) << report.stderrText;
  const std::vector<std::string> lines = Lines(report.stdoutText);
  // The solved power is rounded to whole kW in the headline, and the target speed is given in
  // km/h.
  EXPECT_TRUE(lines.at(0).starts_with("  about 127 kW gives 137.0"))
      << lines.at(0);
  EXPECT_TRUE(lines.at(0).ends_with(" km/h at the quarter mile"))
      << lines.at(0);
  // lines[1] is the blank line after the headline.
  EXPECT_EQ(lines.at(2),
            "  Solved power_kw for quarter_mile_speed_kmh 137.000: exact");
  EXPECT_TRUE(lines.at(3).starts_with("  power_kw 127.")) << lines.at(3);
  EXPECT_TRUE(lines.at(4).starts_with("  the report below is at power_kw 127."))
      << lines.at(4);

  // The same answer as the imperial run aiming at the mph the target is.
  const ProgramResult metric = RunQuorvel(
      {"match", "--units", "metric", "--target", "quarter_mile_speed_kmh=137",
       "--solve", "power_kw", "--format", "json"});
  const ProgramResult imperial =
      RunQuorvel({"match", "--target", "quarter_mile_speed_mph=85.128",
                  "--format", "json"});
  ASSERT_EQ(metric.exitStatus, 0) << metric.stderrText;
  const Json metricAnswer = Json::parse(metric.stdoutText);
  const Json imperialAnswer = Json::parse(imperial.stdoutText);
  EXPECT_EQ(metricAnswer["solve"], "power_kw");
  EXPECT_EQ(metricAnswer["status"], "exact");
  // Dividing a kW answer by this constant gives horsepower. The imperial run aims at 85.128 mph,
  // which is 137 km/h divided by 1.609344 and rounded to three decimals.
  constexpr double kKilowattsPerHorsepower = 0.74569987158227022;
  // EXPECT_FLOAT_EQ allows a few units in the last place, enough for the rounding of the metric
  // text read back through a double.
  for (const char* field : {"low", "high", "value"}) {
    // Read back through a double: within a float's last bits.
    EXPECT_FLOAT_EQ(static_cast<float>(metricAnswer[field].get<double>() /
                                       kKilowattsPerHorsepower),
                    imperialAnswer[field].get<float>())
        << field;
  }
  // A tolerance of 0.005 accepts any speed that prints as 137.000 at three decimals.
  EXPECT_NEAR(metricAnswer["figures"]["quarter_mile_speed_kmh"].get<double>(),
              137.0, 0.005);

  const struct {
    std::vector<std::string> arguments;
    std::string head;
  } cases[] = {
      {{"--target", "time_to_100_kmh_s=9", "--solve", "weight_kg"},
       "  about 3313 kg gives 0-100kmh in 9.000 s\n\n"
       "  Solved weight_kg for time_to_100_kmh_s 9.000: exact\n"
       "  weight_kg 3312.3078 to 3312.7662 (both included) print it;\n"},
      // The imperial names, and their units, in a metric run.
      {{"--target", "quarter_mile_speed_mph=85.128", "--solve", "horsepower"},
       "  about 127 kW gives 137.002 km/h at the quarter mile\n\n"
       "  Solved power_kw for quarter_mile_speed_mph 85.128: exact\n"},
      {{"--target", "top_speed_kmh=250", "--solve", "power_kw"},
       "  about 181 kW gives a top speed of 250.000 km/h\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"match", "--units", "metric"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = RunQuorvel(arguments);
    EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
    EXPECT_TRUE(result.stdoutText.starts_with(c.head)) << result.stdoutText;
  }
  // Even in an imperial run, a misspelt metric parameter name gets a suggestion, showing both
  // systems' names are known.
  const ProgramResult slip = RunQuorvel(
      {"match", "--target", "quarter_mile_time_s=13", "--solve", "power_kww"});
  EXPECT_EQ(slip.exitStatus, 2);
  EXPECT_NE(slip.stderrText.find("did you mean 'power_kw'?"), std::string::npos)
      << slip.stderrText;
}

TEST(MatchCliTest, AFailedWriteIsStatusThree) {
  // RunProgram is used directly so stdout can go to /dev/full, where every write fails with "No
  // space left on device"; that failure must give status 3 and one line naming the stream.
  ProgramOptions options;
  options.argv = {QUORVEL_BINARY, "match", "--target",
                  "quarter_mile_time_s=13.210"};
  options.stdoutPath = "/dev/full";
  const ProgramResult result = RunProgram(options);
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.stderrText,
            "quorvel: cannot write standard output: No space left on device\n");
}

// The match help must describe the range ends as included, mention the out-of-reach case, and list
// each figure that can be targeted.
TEST(MatchCliTest, HelpSaysWhatTheRangeIs) {
  const ProgramResult match = RunQuorvel({"match", "--help"});
  EXPECT_EQ(match.exitStatus, 0);
  EXPECT_NE(match.stdoutText.find("(both included)"), std::string::npos);
  EXPECT_NE(match.stdoutText.find("out of reach"), std::string::npos);
  for (const char* figure :
       {"zero_to_sixty_s", "zero_to_eighty_s", "zero_to_hundred_s",
        "quarter_mile_time_s", "quarter_mile_speed_mph", "top_speed_mph"}) {
    EXPECT_NE(match.stdoutText.find(figure), std::string::npos) << figure;
  }
  // The top-level help must show match's usage line.
  const ProgramResult overview = RunQuorvel({"--help"});
  EXPECT_NE(overview.stdoutText.find("quorvel match --target FIGURE=VALUE"),
            std::string::npos);
}

// Three rules, each giving a quarter-mile time and a trap speed: six columns.
const std::vector<std::string> kFormulaColumns = {
    "huntington_quarter_mile_time_s", "huntington_quarter_mile_speed_mph",
    "fox_quarter_mile_time_s",        "fox_quarter_mile_speed_mph",
    "hale_quarter_mile_time_s",       "hale_quarter_mile_speed_mph"};

// The CSV header's last eight columns.
std::vector<std::string> LastColumns(const std::string& header) {
  // Splits the header at every comma. The last cell is added when find returns npos, because
  // substr then takes the rest of the text. The header needs at least eight cells.
  std::vector<std::string> columns;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = header.find(',', start);
    columns.push_back(header.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Eight is the six formula columns plus within_model_ranges and status.
  return {columns.end() - 8, columns.end()};
}

TEST(FormulasCliTest, EverySubcommandThatEstimatesTakesThem) {
  std::vector<std::string> expected = kFormulaColumns;
  expected.push_back("within_model_ranges");
  expected.push_back("status");

  const ProgramResult estimate =
      RunQuorvel({"estimate", "--formulas", "--format", "csv"});
  EXPECT_EQ(estimate.exitStatus, 0);
  EXPECT_EQ(LastColumns(Lines(estimate.stdoutText)[0]), expected);

  // Batch reads the CSV from stdin. "12abc" is not a number, so that row is rejected and the exit
  // status becomes 1, while the good row still ends in ok.
  const ProgramResult batch = RunQuorvel(
      {"batch", "--formulas"}, "name,horsepower\ncar,300\nbad,12abc\n");
  EXPECT_EQ(batch.exitStatus, 1);
  const std::vector<std::string> rows = Lines(batch.stdoutText);
  ASSERT_EQ(rows.size(), 3u) << batch.stdoutText;
  EXPECT_EQ(LastColumns(rows[0]), expected);
  EXPECT_TRUE(rows[1].ends_with(",ok")) << rows[1];
  // The rejected row leaves its figure cells empty, and the status cell says why.
  EXPECT_NE(rows[2].find(",,,,,,,rejected: "), std::string::npos) << rows[2];

  // Two weights give two JSON objects, one per line.
  const ProgramResult sweep = RunQuorvel(
      {"sweep", "--formulas", "--format", "json", "--weight", "2000,3000"});
  EXPECT_EQ(sweep.exitStatus, 0);
  const std::vector<std::string> objects = Lines(sweep.stdoutText);
  ASSERT_EQ(objects.size(), 2u);
  for (const std::string& line : objects) {
    const Json row = Json::parse(line);
    std::vector<std::string> keys;
    // items() walks the ordered_map in insertion order, so the last keys must be exactly the
    // formula columns, then within_model_ranges and status.
    for (const auto& [key, value] : row.items()) keys.push_back(key);
    EXPECT_EQ(std::vector<std::string>(
                  keys.end() - static_cast<std::ptrdiff_t>(expected.size()),
                  keys.end()),
              expected);
  }
  // A lighter car: a shorter time by every rule.
  EXPECT_LT(Json::parse(objects[0])["hale_quarter_mile_time_s"].get<float>(),
            Json::parse(objects[1])["hale_quarter_mile_time_s"].get<float>());
}

TEST(FormulasCliTest, TheReportGainsABlockUnderIt) {
  const ProgramResult plain = RunQuorvel({"estimate"});
  const ProgramResult withFormulas = RunQuorvel({"estimate", "--formulas"});
  EXPECT_EQ(withFormulas.exitStatus, 0);
  // The --formulas output must begin with the plain report unchanged; only the text after it, the
  // rules block, is compared.
  ASSERT_TRUE(withFormulas.stdoutText.starts_with(plain.stdoutText));
  EXPECT_EQ(withFormulas.stdoutText.substr(plain.stdoutText.size()),
            "\n"
            "  Classic rules for the quarter mile:     time s   speed mph\n"
            "  Huntington                              13.486     104.479\n"
            "  Fox                                     13.441     107.277\n"
            "  Hale                                    12.489     109.143\n");
}

}  // namespace
}  // namespace quorvel::testing
