/*
 * Tests the match subcommand's readers and its text: ReadMatchTarget turning FIGURE=VALUE into a
 * figure or a mark with rounded thousandths, ReadSolvedParameter's names and suggestions,
 * MatchQueryFromArguments checking the options together and ordering two goals, and MatchText's
 * CSV, JSON and report. The output tests build a result with ResultAt instead of calling
 * SolveMatch, so every figure they expect is the model's own estimate at the chosen value. Each
 * case table runs under SCOPED_TRACE, so a failure names the input that caused it.
 */
#include "commands/match_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "formats/row_format.h"
#include "model/match.h"
#include "values/mark_text.h"

namespace quorvel::commands {
namespace {

// JSON with float numbers, as the answer is written.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                         std::int64_t, std::uint64_t, float>;

// One input to ReadMatchTarget. A set figure means the read must succeed with these thousandths
// and this shown text. An empty one means it must fail with an error that contains `error`.
struct TargetCase {
  std::string text;
  std::optional<FigureId> figure;  // empty: an error
  double thousandths = 0;
  std::string error;  // part of the message
  std::string shown;  // as messages show the target
};

TEST(MatchTargetTest, ReadsFigureAndValueAsTheReportRounds) {
  using enum FigureId;
  // The thousandths of a float too large for a figure, exact in a double.
  const auto thousandthsOf = [](float value) {
    // Widening to double before multiplying keeps the product from being rounded to float, as the
    // reader's thousandths of a huge value are not.
    return static_cast<double>(value) * 1000.0;
  };
  // The value is rounded after it becomes a float. "4.8325" reads as 4.83249998, so it gives 4832
  // thousandths, not 4833. "-0.0004" rounds to 0 and shows as "0.000" with no sign.
  // 4503599358935040 is still shown to three decimals, while 2^52 and above is shown as typed.
  // "1e39" is past float's range and is refused.
  const TargetCase cases[] = {
      {"quarter_mile_time_s=13.210", kQuarterMileTime, 13210, "", "13.210"},
      {"quarter_mile_speed_mph=107.5", kQuarterMileSpeed, 107500, "",
       "107.500"},
      {"zero_to_sixty_s=4.8325", kZeroToSixty, 4832, "",
       "4.832"},  // 4.83249998 as float
      {"zero_to_eighty_s=8", kZeroToEighty, 8000, "", "8.000"},
      {"zero_to_hundred_s=1.15e1", kZeroToHundred, 11500, "", "11.500"},
      {"top_speed_mph=-0.0004", kTopSpeed, 0, "", "0.000"},
      {"top_speed_mph=-2.5", kTopSpeed, -2500, "", "-2.500"},
      {"top_speed_mph=4503599358935040", kTopSpeed, 4503599358935040000.0, "",
       "4503599358935040.000"},  // the float below 2^52
      // Too large for a figure: beyond every one, on its side, held and
      // shown as written, not cut to a 64-bit number.
      {"top_speed_mph=4503599627370496", kTopSpeed, 4503599627370496000.0, "",
       "4503599627370496"},
      {"top_speed_mph=1e30", kTopSpeed, thousandthsOf(1e30f), "", "1e30"},
      {"top_speed_mph=-1e30", kTopSpeed, thousandthsOf(-1e30f), "", "-1e30"},
      {"quarter_mile_time_s=3.4e38", kQuarterMileTime, thousandthsOf(3.4e38f),
       "", "3.4e38"},
      {"quarter_mile_time_s", std::nullopt, 0, "is not FIGURE=VALUE", ""},
      {"", std::nullopt, 0, "is not FIGURE=VALUE", ""},
      {"sixty_to_eighty_s=2.5", std::nullopt, 0,
       "'sixty_to_eighty_s' is not a figure to match (accepted: " +
           formats::FigureColumnList(formats::FigureChoice::kMatchable) +
           ", or by their metric names zero_to_sixty_mph_s, "
           "zero_to_eighty_mph_s, zero_to_hundred_mph_s, "
           "quarter_mile_speed_kmh, top_speed_kmh; or a mark, for its time, or "
           "a mark's time_to_ or speed_at_ "
           "column; marks are 0-Skmh or 0-Smph",
       ""},
      {"=13.2", std::nullopt, 0, "'' is not a figure to match", ""},
      {"quarter_mile_tme_s=13", std::nullopt, 0,
       "'quarter_mile_tme_s' is not a figure to match; did you mean "
       "'quarter_mile_time_s'? (accepted: ",
       ""},
      {"quarter_mile_time_s=13,2", std::nullopt, 0,
       "'13,2' is not a plain decimal number", ""},
      {"quarter_mile_time_s=", std::nullopt, 0,
       "'' is not a plain decimal number", ""},
      {"quarter_mile_time_s=nan", std::nullopt, 0,
       "'nan' is not a plain decimal number", ""},
      {"quarter_mile_time_s=13.2=1", std::nullopt, 0,
       "'13.2=1' is not a plain decimal number", ""},
      {"quarter_mile_time_s=1e39", std::nullopt, 0,
       "'1e39' is outside the range of single precision", ""},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto target = ReadMatchTarget(c.text);
    if (c.figure) {
      ASSERT_TRUE(target.has_value()) << target.error();
      // A plain figure must come back as a FigureId, not as a MarkReading.
      const FigureId* figure = std::get_if<FigureId>(&target->figure);
      ASSERT_NE(figure, nullptr);
      EXPECT_EQ(*figure, *c.figure);
      EXPECT_EQ(target->thousandths, c.thousandths);
      EXPECT_EQ(target->shown, c.shown);
      // The column is the text before '=', exactly as typed, so a metric name stays metric.
      EXPECT_EQ(target->column, c.text.substr(0, c.text.find('=')));
    } else {
      ASSERT_FALSE(target.has_value());
      // Every error starts with the option and the quoted text, so the user sees which --target
      // failed.
      EXPECT_TRUE(target.error().starts_with("--target '" + c.text + "'"))
          << target.error();
      EXPECT_NE(target.error().find(c.error), std::string::npos)
          << target.error();
    }
  }
}

// One mark-shaped input. A non-empty column means it must read as a MarkReading that prints that
// column and carries that label.
struct MarkTargetCase {
  std::string text;
  std::string column;  // empty: an error
  std::string label;
  std::string error;        // part of the message
  bool listsForms = false;  // the message lists the marks' forms
};

// A mark for its time, or a mark's time or speed column, names the same
// mark as --marks reads it; malformed marks say what is wrong and list the
// forms.
TEST(MatchTargetTest, ReadsMarksAsWrittenOrByTheirColumns) {
  // A mark and its columns name the same mark. "0-100kmh" and time_to_100_kmh_s both print
  // time_to_100_kmh_s. The label follows the text: "eighth" keeps its own, while "660ft" and the
  // 660 ft columns get "660ft". A time between two speeds reads as a mark, so its error does not
  // list the forms.
  const MarkTargetCase cases[] = {
      {"0-100kmh=5.9", "time_to_100_kmh_s", "0-100kmh", ""},
      {"time_to_100_kmh_s=5.9", "time_to_100_kmh_s", "0-100kmh", ""},
      {"0-30mph=2", "time_to_30_mph_s", "0-30mph", ""},
      {"eighth=8.1", "time_to_660_ft_s", "eighth", ""},
      {"660ft=8.1", "time_to_660_ft_s", "660ft", ""},
      {"time_to_660_ft_s=8.1", "time_to_660_ft_s", "660ft", ""},
      {"speed_at_660_ft_mph=85", "speed_at_660_ft_mph", "660ft", ""},
      {"speed_at_400_m_mph=110", "speed_at_400_m_mph", "400m", ""},
      {"time_to_60_ft_s=1.8", "time_to_60_ft_s", "60ft", ""},
      {"0-100=5.9", "", "", "'0-100' needs the speeds' unit", true},
      {"100-80kmh=3", "", "",
       "'100-80kmh' must go from a lower speed to a higher one", true},
      {"1500m=30", "", "", "'1500m' is not a distance", true},
      {"0-100kph=5", "", "", "'0-100kph' is not a mark", true},
      {"80-120kmh=3", "", "",
       "'80-120kmh' is a time between two speeds, which is not matched"},
      {"time_80_to_120_kmh_s=3", "", "",
       "'time_80_to_120_kmh_s' is a time between two speeds"},
      // The shape of a column, but no mark prints it.
      {"speed_at_100_kmh_mph=3", "", "",
       "'speed_at_100_kmh_mph' is not a figure to match", true},
      {"time_to_0100_kmh_s=5", "", "",
       "'time_to_0100_kmh_s' is not a figure to match", true},
      {"time_to_1500_m_s=5", "", "",
       "'time_to_1500_m_s' is not a figure to match", true},
      {"eighth=fast", "", "", "'fast' is not a plain decimal number"},
  };
  for (const MarkTargetCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto target = ReadMatchTarget(c.text);
    if (!c.column.empty()) {
      ASSERT_TRUE(target.has_value()) << target.error();
      const auto* reading = std::get_if<MarkReading>(&target->figure);
      ASSERT_NE(reading, nullptr);
      // TargetColumn gives the column the figure prints, whatever name the target used.
      EXPECT_EQ(TargetColumn(target->figure), c.column);
      EXPECT_EQ(reading->mark.label, c.label);
    } else {
      ASSERT_FALSE(target.has_value());
      EXPECT_TRUE(target.error().starts_with("--target '" + c.text + "': "))
          << target.error();
      EXPECT_NE(target.error().find(c.error), std::string::npos)
          << target.error();
      // The forms must appear exactly when listsForms is set, so a message that lists them without
      // need fails too.
      EXPECT_EQ(target.error().contains(values::kMarkForms), c.listsForms)
          << target.error();
    }
  }
}

TEST(MatchTargetTest, SolvesOnlyTheParametersThatMoveFiguresMonotonely) {
  EXPECT_EQ(ReadSolvedParameter("horsepower"), ParameterId::kHorsepower);
  EXPECT_EQ(ReadSolvedParameter("weight_lb"), ParameterId::kWeight);
  EXPECT_EQ(ReadSolvedParameter("drag_coefficient"),
            ParameterId::kDragCoefficient);
  EXPECT_EQ(ReadSolvedParameter("shift_time_s"), ParameterId::kShiftTime);
  EXPECT_EQ(ReadSolvedParameter("drivetrain_efficiency_pct"),
            ParameterId::kDrivetrainEfficiency);
  EXPECT_EQ(ReadSolvedParameter("wheelspin_time_s"),
            ParameterId::kWheelspinTime);
  // A slip of a solvable parameter's name gets that name.
  const struct {
    std::string_view text;
    std::string_view suggestion;
  } cases[] = {{"weight", ""},
               {"drag-coefficient", "; did you mean 'drag_coefficient'?"},
               {"grill_area_sqft", ""},
               {"available_shifts", ""},
               {"", ""},
               {"Horsepower", "; did you mean 'horsepower'?"},
               {"wieght_lb", "; did you mean 'weight_lb'?"}};
  // Every refusal has the same text apart from the suggestion. Near misses such as "wieght_lb",
  // "Horsepower" and "drag-coefficient" get one. "weight", "grill_area_sqft", "available_shifts"
  // and the empty text get none. The accepted list keeps a fixed order and ends with the metric
  // names.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto solved = ReadSolvedParameter(c.text);
    ASSERT_FALSE(solved.has_value());
    EXPECT_EQ(solved.error(),
              "--solve '" + std::string(c.text) +
                  "' is not a parameter that can be solved for" +
                  std::string(c.suggestion) +
                  " (accepted: horsepower, drag_coefficient, weight_lb, "
                  "wheelspin_time_s, shift_time_s, "
                  "drivetrain_efficiency_pct, or by their metric names "
                  "power_kw, weight_kg)");
  }
}

// One set of options for MatchQueryFromArguments. An empty error means the query must be built.
struct RequestCase {
  const char* name;
  Arguments arguments;
  std::string error;  // empty: accepted
};

// Builds the Arguments a match command line would give. Each vehicle option pairs a parameter with
// its value as typed.
Arguments MatchArguments(
    std::vector<std::string> targets, std::optional<std::string> solve,
    std::vector<std::pair<ParameterId, std::string>> vehicleOptions = {}) {
  Arguments arguments;
  arguments.command = Command::kMatch;
  arguments.match.targets = std::move(targets);
  arguments.match.solve = std::move(solve);
  arguments.vehicleOptions = std::move(vehicleOptions);
  return arguments;
}

TEST(MatchRequestTest, ChecksTheOptionsTogether) {
  using enum ParameterId;
  // Errors are checked by prefix only, so "bad vehicle" needs nothing past the option's name. Two
  // mark times both depend on horsepower and shift time, so neither can be solved first. "eighth"
  // and time_to_660_ft_s are one mark, so the duplicate is caught after both are read, and it is
  // named by its column.
  const RequestCase cases[] = {
      {"defaults", MatchArguments({"quarter_mile_time_s=13.21"}, std::nullopt),
       ""},
      {"other options",
       MatchArguments({"top_speed_mph=150"}, "drag_coefficient",
                      {{kHorsepower, "300"}, {kWeight, "3000"}}),
       ""},
      {"no target", MatchArguments({}, "weight_lb"),
       "match needs --target FIGURE=VALUE"},
      {"solved and given",
       MatchArguments({"quarter_mile_time_s=13"}, "weight_lb",
                      {{kWeight, "3000"}}),
       "--weight is the parameter solved for (--solve weight_lb); leave the "
       "option out or solve for another"},
      {"solved by default and given",
       MatchArguments({"quarter_mile_time_s=13"}, std::nullopt,
                      {{kHorsepower, "300"}}),
       "--horsepower is the parameter solved for (the default); leave the "
       "option out or solve for another"},
      {"independent", MatchArguments({"top_speed_mph=150"}, "weight_lb"),
       "top_speed_mph does not depend on weight_lb, so it cannot be solved "
       "from it"},
      {"bad vehicle",
       MatchArguments({"quarter_mile_time_s=13"}, "weight_lb",
                      {{kQuarterMileShifts, "6"}}),
       "--quarter-mile-shifts"},
      // A mark's time moves as the quarter-mile time does, the speed at a
      // distance as the trap speed does: a slip of the eighth pairs as the
      // quarter mile's does.
      {"eighth time and speed",
       MatchArguments({"eighth=8.4", "speed_at_660_ft_mph=85"}, std::nullopt),
       ""},
      {"a speed mark by the shift time",
       MatchArguments({"speed_at_660_ft_mph=85"}, "shift_time_s"),
       "speed_at_660_ft_mph does not depend on shift_time_s"},
      {"two mark times",
       MatchArguments({"eighth=8.4", "0-100kmh=5.9"}, std::nullopt),
       "both targets depend on horsepower and shift_time_s"},
      {"one mark twice",
       MatchArguments({"eighth=8.4", "time_to_660_ft_s=8.5"}, std::nullopt),
       "--target time_to_660_ft_s is given twice"},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto query = MatchQueryFromArguments(c.arguments);
    if (c.error.empty()) {
      ASSERT_TRUE(query.has_value()) << query.error();
    } else {
      ASSERT_FALSE(query.has_value());
      EXPECT_TRUE(query.error().starts_with(c.error)) << query.error();
    }
  }
  // 150.0004 rounds to 150000 thousandths and shows as "150.000". The given horsepower and weight
  // reach the vehicle spec as floats.
  const auto query = MatchQueryFromArguments(
      MatchArguments({"top_speed_mph=150.0004"}, "drag_coefficient",
                     {{kHorsepower, "300"}, {kWeight, "3000"}}));
  ASSERT_TRUE(query.has_value());
  ASSERT_EQ(query->goals.size(), 1u);
  const MatchGoal& goal = query->goals[0];
  EXPECT_EQ(std::get<FigureId>(goal.figure), FigureId::kTopSpeed);
  EXPECT_EQ(goal.solve, ParameterId::kDragCoefficient);
  EXPECT_EQ(goal.thousandths, 150000);
  EXPECT_EQ(query->vehicle.spec.horsepower, 300.0f);
  EXPECT_EQ(query->vehicle.spec.weightPounds, 3000.0f);
  EXPECT_EQ(goal.shown, "150.000");

  // The eighth's speed settles the power, its time then the shift time.
  const auto eighth = MatchQueryFromArguments(
      MatchArguments({"eighth=8.4", "speed_at_660_ft_mph=85"}, std::nullopt));
  ASSERT_TRUE(eighth.has_value()) << eighth.error();
  ASSERT_EQ(eighth->goals.size(), 2u);
  EXPECT_EQ(eighth->goals[0].solve, ParameterId::kHorsepower);
  EXPECT_EQ(TargetColumn(eighth->goals[0].figure), "speed_at_660_ft_mph");
  EXPECT_EQ(eighth->goals[1].solve, ParameterId::kShiftTime);
  EXPECT_EQ(TargetColumn(eighth->goals[1].figure), "time_to_660_ft_s");
  // One mark, measured once for the calibrated car.
  ASSERT_EQ(GoalMarks(*eighth).size(), 1u);
  EXPECT_EQ(GoalMarks(*eighth)[0].timeColumn, "time_to_660_ft_s");
}

// A result as SolveMatch would give it for the query's one goal, with the
// figures at `value`.
MatchResult ResultAt(const MatchQuery& query, MatchStatus status, float low,
                     float high, float value) {
  // Copies the query's vehicle and sets the solved parameter to `value`. The estimate below is
  // then that of the calibrated car.
  VehicleInput vehicle = query.vehicle;
  SetValue(vehicle, query.goals[0].solve, value);
  const Estimate estimate = EstimateVehicle(vehicle.spec, vehicle.fixed);
  // The same estimate fills the answer and the result. `low` and `high` are passed through and
  // never checked against it.
  return {{{status, low, high, value, estimate}}, vehicle, estimate};
}

// One goal: weight solved from a quarter-mile speed of 107.582 mph. The empty column means the
// target was given by the figure's own column.
MatchQuery DefaultQuery() {
  return {DefaultInput(),
          false,
          {{ParameterId::kWeight,
            FigureId::kQuarterMileSpeed,
            107582,
            "107.582",
            {}}}};
}

struct StatusCase {
  MatchStatus status;
  std::string name;
};

// Each status paired with the word that CSV, JSON and the report write for it.
constexpr StatusCase kStatuses[] = {{MatchStatus::kExact, "exact"},
                                    {MatchStatus::kBetween, "between"},
                                    {MatchStatus::kOutOfReach, "out of reach"}};

TEST(MatchTextTest, CsvAndJsonCarryTheAnswerThenTheVehicleAtValue) {
  const MatchQuery query = DefaultQuery();
  for (const StatusCase& c : kStatuses) {
    SCOPED_TRACE(c.name);
    const MatchResult answer =
        ResultAt(query, c.status, 3399.5f, 3400.5f, 3400.25f);
    const std::string csv =
        MatchText(query, answer, formats::OutputFormat::kCsv,
                  formats::NumberStyle::kExact);
    const std::size_t headerEnd = csv.find('\n');
    ASSERT_NE(headerEnd, std::string::npos);
    // The five answer columns come first, then the calibrated vehicle's columns.
    EXPECT_TRUE(csv.starts_with(
        "solve,low,high,value,status,horsepower,drag_coefficient,weight_lb,"))
        << csv;
    // 3400.25 appears twice: as the answer's value and as the vehicle's weight_lb cell.
    EXPECT_TRUE(
        csv.substr(headerEnd + 1)
            .starts_with("weight_lb,3399.5,3400.5,3400.25," + c.name +
                         ",345,0.29,3400.25,9.72,13.61,22,1,5,2,0.7,90,0.002,"
                         "14.818039,"))
        << csv;
    // With no commas inside cells, twice the header's commas means the row has as many cells as
    // the header.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), ','),
              2 * std::count(csv.begin(), csv.begin() + headerEnd, ','));
    EXPECT_TRUE(csv.ends_with("\n"));
    // Exactly one header line and one row, each ending in a newline.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);

    const std::string json =
        MatchText(query, answer, formats::OutputFormat::kJson,
                  formats::NumberStyle::kExact);
    ASSERT_TRUE(json.ends_with("}\n"));
    // Json reads numbers as float, so the comparisons below are exact to the float written.
    const Json object = Json::parse(json);
    EXPECT_EQ(object["solve"], "weight_lb");
    EXPECT_EQ(object["low"].get<float>(), 3399.5f);
    EXPECT_EQ(object["high"].get<float>(), 3400.5f);
    EXPECT_EQ(object["value"].get<float>(), 3400.25f);
    EXPECT_EQ(object["status"], c.name);
    const Json& figures = object["figures"];
    EXPECT_EQ(figures["weight_lb"].get<float>(), 3400.25f);
    // The nested figure is the estimate at the value, not the target.
    EXPECT_EQ(figures["quarter_mile_speed_mph"].get<float>(),
              answer.answers[0].estimate.figures->run.figures.quarterMileSpeed);
    EXPECT_FALSE(figures.contains("status"));
    // Six members: the five answer columns and "figures". The status is not repeated inside
    // figures.
    EXPECT_EQ(object.size(), 6u);
  }
}

TEST(MatchTextTest, TheReportSaysWhatTheRangeIs) {
  const MatchQuery query = DefaultQuery();
  const struct {
    MatchStatus status;
    std::string lines;
  } cases[] = {
      {MatchStatus::kExact,
       "  Solved weight_lb for quarter_mile_speed_mph 107.582: exact\n"
       "  weight_lb 3399.5 to 3400.5 (both included) print it;\n"
       "  the report below is at weight_lb 3400.25\n"},
      {MatchStatus::kBetween,
       "  Solved weight_lb for quarter_mile_speed_mph 107.582: between\n"
       "  no weight_lb prints it: 3399.5 and 3400.5 lie on either side;\n"
       "  the report below is at weight_lb 3400.25\n"},
      {MatchStatus::kOutOfReach,
       "  Solved weight_lb for quarter_mile_speed_mph 107.582: out of reach\n"
       "  no weight_lb from 200 to 20000 comes that far;\n"
       "  the report below is at weight_lb 3400.25\n"},
  };
  for (const auto& c : cases) {
    const MatchResult answer =
        ResultAt(query, c.status, 3399.5f, 3400.5f, 3400.25f);
    const std::string report =
        MatchText(query, answer, formats::OutputFormat::kReport);
    // The head rounds the value ("about 3400 lb") and gives the figure the model prints there,
    // 107.578, not the 107.582 target. For out of reach, the middle line gives the parameter's
    // whole range instead of low and high.
    EXPECT_TRUE(
        report.starts_with("  about 3400 lb gives "
                           "107.578 mph at the quarter mile\n\n" +
                           c.lines + "\n"))
        << report;
    // The vehicle's report under the head shows the weight with three decimals.
    EXPECT_NE(report.find("Car weight in pounds:                        "
                          "3400.250"),
              std::string::npos)
        << report;
  }
}

TEST(MatchTextTest, NegativeTargetsKeepTheirSign) {
  // A negative speed is accepted as a target. Its head line keeps the minus sign and three
  // decimals.
  const auto query = MatchQueryFromArguments(
      MatchArguments({"quarter_mile_speed_mph=-0.005"}, "weight_lb"));
  ASSERT_TRUE(query.has_value()) << query.error();
  const MatchResult answer =
      ResultAt(*query, MatchStatus::kOutOfReach, 4500.0f, 4500.0f, 4500.0f);
  EXPECT_NE(MatchText(*query, answer, formats::OutputFormat::kReport)
                .find("\n  Solved weight_lb for quarter_mile_speed_mph "
                      "-0.005: out of reach\n"),
            std::string::npos);
}

}  // namespace
}  // namespace quorvel::commands
