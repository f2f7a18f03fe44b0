// A time slip's two figures through match, and a car given by its gearbox:
// the calibrated car prints both figures, the presets and the counted
// shifts reach every row, and what cannot be solved is refused in one line.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "io/testing/lines.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

using Json = nlohmann::json;

// A time slip's trap speed and elapsed time, with the weight held fixed. With two targets and no
// --solve, match solves horsepower from the speed and then shift_time_s from the time, as the
// first test checks.
const std::vector<std::string> kTimeSlip = {"match",
                                            "--target",
                                            "quarter_mile_speed_mph=108",
                                            "--target",
                                            "quarter_mile_time_s=12.9",
                                            "--weight",
                                            "3300"};

// arguments is taken by value, so each call copies the list it is given and a shared list such as
// kTimeSlip is never changed from one test to the next.
std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TEST(CalibrationCliTest, TwoTargetsSolvePowerFromTheTrapThenTheShiftTime) {
  // In JSON each solve reports its name, status, value and range, and the second solve's fields
  // carry the _2 suffix.
  const ProgramResult json = RunQuorvel(With(kTimeSlip, {"--format", "json"}));
  ASSERT_EQ(json.exitStatus, 0) << json.stderrText;
  const Json answer = Json::parse(json.stdoutText);
  EXPECT_EQ(answer["solve"], "horsepower");
  EXPECT_EQ(answer["status"], "exact");
  EXPECT_EQ(answer["solve_2"], "shift_time_s");
  EXPECT_EQ(answer["status_2"], "exact");
  // figures holds the car's parameters at their solved values together with its computed figures,
  // so both solved parameters appear in it by name.
  const Json& figures = answer["figures"];
  ASSERT_TRUE(figures.is_object());
  // Both figures printed as the targets were given.
  EXPECT_NE(json.stdoutText.find("\"quarter_mile_time_s\":12.900,"
                                 "\"quarter_mile_speed_mph\":108.000,"),
            std::string::npos)
      << json.stdoutText;
  // The figures must be computed at exactly the values the answer reports.
  EXPECT_EQ(figures["horsepower"], answer["value"]);
  EXPECT_EQ(figures["shift_time_s"], answer["value_2"]);
  // A range is solved, not one value: value_2 must lie within low_2 and high_2, and either end may
  // equal it.
  EXPECT_LE(answer["low_2"].get<float>(), answer["value_2"].get<float>());
  EXPECT_GE(answer["high_2"].get<float>(), answer["value_2"].get<float>());

  // The same answer in every format; the report opens with a plain line.
  const ProgramResult csv = RunQuorvel(With(kTimeSlip, {"--format", "csv"}));
  ASSERT_EQ(csv.exitStatus, 0) << csv.stderrText;
  // The CSV has a header and one row. The header gives the first solve's five columns, then the
  // second solve's five, then the car's own columns, which start at horsepower.
  const std::vector<std::string> lines = Lines(csv.stdoutText);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with(
      "solve,low,high,value,status,solve_2,low_2,high_2,value_2,status_2,"
      "horsepower,"));
  // The low cell is compared with JSON's text of the same number, so CSV and JSON must write that
  // value with the same digits.
  EXPECT_TRUE(lines[1].starts_with("horsepower," + answer["low"].dump() + ","))
      << lines[1];
  // With no --format the output is the report. Its first line gives the power as a whole number
  // and the shift time to two decimals, and each solve then gets its own line.
  const ProgramResult report = RunQuorvel(kTimeSlip);
  ASSERT_EQ(report.exitStatus, 0) << report.stderrText;
  EXPECT_TRUE(report.stdoutText.starts_with(
      "  about 340 hp and 0.57 s a shift give 12.900 s at 108.000 mph\n\n"
      "  Solved horsepower for quarter_mile_speed_mph 108.000: exact\n"))
      << report.stdoutText;
  // Only the presence of the second solve's line is checked, not where it stands in the report.
  EXPECT_NE(
      report.stdoutText.find(
          "  Solved shift_time_s for quarter_mile_time_s 12.900: exact\n"),
      std::string::npos);
}

// The README's recipe: a car entered with its gearbox is calibrated from
// its time slip. The preset is only where the shift time starts, so the
// answer is the one without the gearbox, in every format.
TEST(CalibrationCliTest, AGearboxsPresetIsReplacedByTheSolvedShiftTime) {
  // auto has the program count the quarter-mile shifts itself, and seven available shifts give it
  // gears to count.
  const std::vector<std::string> recipe = With(
      kTimeSlip, {"--quarter-mile-shifts", "auto", "--available-shifts", "7"});
  // Each format is compared only with itself, run with and without a gearbox.
  for (const std::string format : {"report", "csv", "json"}) {
    SCOPED_TRACE(format);
    const ProgramResult plain = RunQuorvel(With(recipe, {"--format", format}));
    ASSERT_EQ(plain.exitStatus, 0) << plain.stderrText;
    // Each kind's preset shift time must be replaced by the solved one, leaving the output byte
    // for byte the same as the plain run's. single-speed is left out because it refuses a
    // shift_time_s solve (see the last usage case).
    for (const std::string kind : {"manual", "automatic", "dual-clutch"}) {
      const ProgramResult geared =
          RunQuorvel(With(recipe, {"--format", format, "--gearbox", kind}));
      ASSERT_EQ(geared.exitStatus, 0) << geared.stderrText;
      EXPECT_EQ(geared.stdoutText, plain.stdoutText) << kind;
      // An empty stderr shows that no message is written when a preset is replaced.
      EXPECT_EQ(geared.stderrText, "");
    }
  }
  // Solving another parameter, the preset stays the car's shift time.
  const ProgramResult power =
      RunQuorvel({"match", "--target", "quarter_mile_time_s=13", "--gearbox",
                  "automatic", "--format", "json"});
  // With one target the solved parameter is not shift_time_s, so the automatic gearbox's preset
  // stays in the figures.
  ASSERT_EQ(power.exitStatus, 0) << power.stderrText;
  // dump() compares the JSON text, so the preset must be written as exactly 0.38, with no further
  // digits from its float.
  EXPECT_EQ(Json::parse(power.stdoutText)["figures"]["shift_time_s"].dump(),
            "0.38");
}

// The trap speed does not move with the shift time: matching it alone gives
// the power the pair gives.
TEST(CalibrationCliTest, ThePowerIsTheTrapSpeedsAlone) {
  // The trap speed does not depend on shift time, so solving power from it first, inside the pair,
  // must give the same JSON number as matching the speed alone.
  const ProgramResult pair = RunQuorvel(With(kTimeSlip, {"--format", "json"}));
  const ProgramResult trap =
      RunQuorvel({"match", "--target", "quarter_mile_speed_mph=108", "--weight",
                  "3300", "--format", "json"});
  ASSERT_EQ(pair.exitStatus, 0) << pair.stderrText;
  ASSERT_EQ(trap.exitStatus, 0) << trap.stderrText;
  EXPECT_EQ(Json::parse(pair.stdoutText)["value"],
            Json::parse(trap.stdoutText)["value"]);
}

TEST(CalibrationCliTest, GearboxPresetsAndCountedShiftsReachTheRow) {
  const ProgramResult manual =
      RunQuorvel({"estimate", "--gearbox", "manual", "--format", "json"});
  ASSERT_EQ(manual.exitStatus, 0) << manual.stderrText;
  // The manual gearbox's preset is written as exactly 0.53.
  EXPECT_EQ(Json::parse(manual.stdoutText)["shift_time_s"].dump(), "0.53");
  // A shift time given outright takes the place of the gearbox's preset.
  const ProgramResult given =
      RunQuorvel({"estimate", "--gearbox", "manual", "--shift-time", "0.25",
                  "--format", "json"});
  EXPECT_EQ(Json::parse(given.stdoutText)["shift_time_s"].dump(), "0.25");

  // Counted shifts are written as the count used, and give the figures of
  // that count given outright.
  const ProgramResult counted =
      RunQuorvel({"estimate", "--available-shifts", "9",
                  "--quarter-mile-shifts", "auto", "--format", "csv"});
  ASSERT_EQ(counted.exitStatus, 0) << counted.stderrText;
  // The CSV and JSON outputs come from separate runs. The count is read from the JSON row and
  // given back below as a number.
  const Json row = Json::parse(
      RunQuorvel({"estimate", "--available-shifts", "9",
                  "--quarter-mile-shifts", "auto", "--format", "json"})
          .stdoutText);
  // dump() of a JSON number is its text, ready to pass back as the option's value.
  const std::string count = row["quarter_mile_shifts"].dump();
  // With nine available shifts, auto must count at least one shift before the quarter mile ends.
  EXPECT_NE(count, "0");
  // The whole CSV output is compared, so every figure of the auto run must equal those of the run
  // given the counted number outright.
  EXPECT_EQ(counted.stdoutText,
            RunQuorvel({"estimate", "--available-shifts", "9",
                        "--quarter-mile-shifts", count, "--format", "csv"})
                .stdoutText);

  // One dual-clutch car counts its quarter-mile shifts with auto. A single-speed car leaves both
  // shift cells empty, which is accepted, unlike the usage case below where available shifts are
  // given as 5.
  const ProgramResult batch =
      RunQuorvel({"batch", "--format", "json"},
                 "horsepower,gearbox,available_shifts,quarter_mile_shifts\n"
                 "300,dual-clutch,6,auto\n"
                 "300,single-speed,,\n");
  ASSERT_EQ(batch.exitStatus, 0) << batch.stderrText;
  // JSON batch output is one object per line, one line for each input row.
  const std::vector<std::string> rows = Lines(batch.stdoutText);
  ASSERT_EQ(rows.size(), 2u);
  // The dual-clutch preset shift time is 0.18 s.
  EXPECT_EQ(Json::parse(rows[0])["shift_time_s"].dump(), "0.18");
  EXPECT_NE(Json::parse(rows[0])["quarter_mile_shifts"].dump(), "0");
  // The single-speed car writes both counts as 0.
  EXPECT_EQ(Json::parse(rows[1])["available_shifts"].dump(), "0");
  EXPECT_EQ(Json::parse(rows[1])["quarter_mile_shifts"].dump(), "0");
}

// The figure `column` of estimate's JSON row for the calibrated car with
// `solved` (options and values) and `marks`.
double EstimatedFigure(const std::vector<std::string>& solved,
                       const std::string& marks, const std::string& column) {
  // The options follow estimate, its marks and format: first the solved parameters, then the
  // weight last, which is kTimeSlip's 3300, so the car is the one match calibrated.
  const ProgramResult row = RunQuorvel(
      With(With({"estimate", "--marks", marks, "--format", "json"}, solved),
           {"--weight", "3300"}));
  // EXPECT, not ASSERT: the ASSERT_* macros cannot be used in a function that returns a value, so
  // a failed run still goes on to have its output parsed.
  EXPECT_EQ(row.exitStatus, 0) << row.stderrText;
  // The report's three decimals, read back as the double nearest them.
  return Json::parse(row.stdoutText)[column].get<double>();
}

// A mark as a target, by its form or its column: the solved range's ends,
// given to estimate --marks, print the target, and the answer's row carries
// the mark's figures.
TEST(CalibrationCliTest, MarkTargetsAreReproducedAcrossTheSolvedRange) {
  // target is the text given to --target, either a mark's form or a column's name. marks is the
  // name estimate --marks takes. column is the JSON key of the figure, and printed is the value
  // each range end must give back.
  const struct {
    std::string target;
    std::string marks;
    std::string column;
    double printed;
  } cases[] = {
      {"0-100kmh=5.9", "0-100kmh", "time_to_100_kmh_s", 5.9},
      {"time_to_100_kmh_s=5.9", "0-100kmh", "time_to_100_kmh_s", 5.9},
      {"eighth=8.1", "eighth", "time_to_660_ft_s", 8.1},
      {"speed_at_660_ft_mph=85", "660ft", "speed_at_660_ft_mph", 85.0},
      {"400m=12.5", "400m", "time_to_400_m_s", 12.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const ProgramResult match =
        RunQuorvel({"match", "--target", c.target, "--weight", "3300",
                    "--format", "json"});
    ASSERT_EQ(match.exitStatus, 0) << match.stderrText;
    const Json answer = Json::parse(match.stdoutText);
    EXPECT_EQ(answer["status"], "exact");
    // The answer's figures carry the mark's column even when the target named the mark by its
    // form.
    EXPECT_TRUE(answer["figures"].contains(c.column)) << match.stdoutText;
    // Both ends of the solved horsepower range, given back to estimate, must print the target
    // itself, so each end stays within the target's rounding.
    for (const char* end : {"low", "high"}) {
      EXPECT_EQ(EstimatedFigure({"--horsepower", answer[end].dump()}, c.marks,
                                c.column),
                c.printed)
          << end;
    }
  }
}

// An eighth-mile slip calibrates as a quarter-mile one does: its speed
// settles the power, its time then the shift time.
TEST(CalibrationCliTest, AnEighthMileSlipSolvesPowerThenShiftTime) {
  // eighth names the 660 ft time by its form, and speed_at_660_ft_mph names that distance's speed
  // by its column; the two together make an eighth-mile slip.
  const ProgramResult json = RunQuorvel(
      {"match", "--target", "eighth=8.4", "--target", "speed_at_660_ft_mph=85",
       "--weight", "3300", "--format", "json"});
  ASSERT_EQ(json.exitStatus, 0) << json.stderrText;
  const Json answer = Json::parse(json.stdoutText);
  EXPECT_EQ(answer["solve"], "horsepower");
  EXPECT_EQ(answer["status"], "exact");
  EXPECT_EQ(answer["solve_2"], "shift_time_s");
  EXPECT_EQ(answer["status_2"], "exact");
  // The matched time is written back as exactly 8.4.
  EXPECT_EQ(answer["figures"]["time_to_660_ft_s"].dump(), "8.4");
  // The power is the speed's alone.
  const ProgramResult speed =
      RunQuorvel({"match", "--target", "speed_at_660_ft_mph=85", "--weight",
                  "3300", "--format", "json"});
  ASSERT_EQ(speed.exitStatus, 0) << speed.stderrText;
  EXPECT_EQ(Json::parse(speed.stdoutText)["value"], answer["value"]);
  // Both ends of the shift time's range give the time at that power.
  for (const char* end : {"low_2", "high_2"}) {
    EXPECT_EQ(EstimatedFigure({"--horsepower", answer["value"].dump(),
                               "--shift-time", answer[end].dump()},
                              "eighth", "time_to_660_ft_s"),
              8.4)
        << end;
  }
  const ProgramResult report =
      RunQuorvel({"match", "--target", "eighth=8.4", "--target",
                  "speed_at_660_ft_mph=85", "--weight", "3300"});
  ASSERT_EQ(report.exitStatus, 0) << report.stderrText;
  // The headline gives the speed computed at the solved values, 84.997 mph rather than the 85
  // targeted, and names both marks before the time.
  EXPECT_TRUE(report.stdoutText.starts_with(
      "  about 314 hp and 0.49 s a shift give 84.997 mph at 660ft and eighth "
      "in 8.400 s\n"))
      << report.stdoutText;
  // The 660ft mark appears in the report as a padded entry of its own.
  EXPECT_NE(report.stdoutText.find("  660ft    "), std::string::npos)
      << report.stdoutText;
}

// A mark a weak car never reaches is out of reach as an unreached report
// mark is: status 1, the row written, its cell null.
TEST(CalibrationCliTest, AMarkTheCarNeverReachesIsOutOfReach) {
  // Forty horsepower never reaches 200 km/h at any drag coefficient from 0.05 to 1.5; the message
  // shows the answer settling on the low end of that range.
  const ProgramResult result = RunQuorvel(
      {"match", "--target", "0-200kmh=9", "--solve", "drag_coefficient",
       "--horsepower", "40", "--format", "json"});
  // Status 1 marks an answer that was not reached; unlike a usage error (status 2), it still
  // writes its row to stdout.
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.stderrText,
            "quorvel: time_to_200_kmh_s 9.000 is out of reach by "
            "drag_coefficient within 0.05 to 1.5: no value gives the figure; "
            "the answer is 0.05\n");
  const Json answer = Json::parse(result.stdoutText);
  EXPECT_EQ(answer["status"], "out of reach");
  // The unreached mark's cell is null, not a number.
  EXPECT_TRUE(answer["figures"]["time_to_200_kmh_s"].is_null());
}

TEST(CalibrationCliTest, MalformedMarkTargetsAreOneLineListingTheForms) {
  // None of these texts reads as a mark's form or as a figure's column.
  for (const std::string target : {"0-100=5.9", "100-80kmh=3", "1500m=30",
                                   "0-100kph=5", "time_to_0100_kmh_s=5"}) {
    SCOPED_TRACE(target);
    const ProgramResult result = RunQuorvel({"match", "--target", target});
    EXPECT_EQ(result.exitStatus, 2);
    // A usage error writes nothing to stdout.
    EXPECT_TRUE(result.stdoutText.empty());
    EXPECT_TRUE(
        result.stderrText.starts_with("quorvel: --target '" + target + "': "))
        << result.stderrText;
    // The message goes on to list the accepted mark forms after the target.
    EXPECT_NE(result.stderrText.find("marks are 0-Skmh or 0-Smph (time to a "
                                     "speed: 0-100kmh), A-Bkmh or A-Bmph"),
              std::string::npos)
        << result.stderrText;
    // However long the list of forms, the message stays on one line.
    EXPECT_EQ(Lines(result.stderrText).size(), 1u);
  }
}

// The cases cover gearbox parsing, options sweep cannot take, and the rules for pairing two
// targets: one must settle the first parameter alone, the other must depend on the second, a
// figure may not be given twice, and --solve must name one parameter for each target.
TEST(CalibrationCliTest, WhatCannotBeSolvedOrReadIsOneLineAndStatusTwo) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"estimate", "--gearbox", "sport"},
       "--gearbox 'sport' is not a gearbox (accepted: manual, automatic, "
       "dual-clutch, single-speed, or gears and kind as 8AT, 6MT, 7DCT or "
       "8-speed automatic, and 1 for single-speed)"},
      {{"sweep", "--gearbox", "manual", "--horsepower", "200,300"},
       "sweep takes no --gearbox: give its shift time with --shift-time (see "
       "'quorvel estimate --help') and the shift counts as numbers"},
      {{"sweep", "--quarter-mile-shifts", "auto", "--horsepower", "200,300"},
       "sweep cannot count the quarter-mile shifts (auto): give them as "
       "numbers"},
      {{"estimate", "--gearbox", "single-speed", "--available-shifts", "5"},
       "--gearbox single-speed makes no shift, but --available-shifts is 5 "
       "(leave it out or give 0)"},
      {{"match", "--target", "quarter_mile_time_s=12.9", "--target",
        "zero_to_sixty_s=5"},
       "both targets depend on horsepower and shift_time_s, so neither "
       "settles horsepower alone: give one that does not depend on "
       "shift_time_s (quarter_mile_speed_mph or top_speed_mph)"},
      {{"match", "--target", "quarter_mile_time_s=12.9", "--target",
        "quarter_mile_time_s=13"},
       "--target quarter_mile_time_s is given twice; a second --target must "
       "name another figure"},
      {{"match", "--target", "quarter_mile_speed_mph=108", "--target",
        "top_speed_mph=150"},
       "neither target depends on shift_time_s, so it cannot be solved from "
       "them: give one that does (as quarter_mile_time_s does)"},
      {{"match", "--target", "top_speed_mph=150", "--target",
        "quarter_mile_time_s=13", "--solve", "weight_lb,shift_time_s"},
       "no target depends on weight_lb without depending on shift_time_s: "
       "give one that does (quarter_mile_speed_mph)"},
      {{"match", "--target", "quarter_mile_speed_mph=108", "--target",
        "quarter_mile_time_s=12.9", "--solve", "horsepower,weight_lb"},
       "--solve horsepower,weight_lb: two targets solve one of horsepower, "
       "drag_coefficient, weight_lb, drivetrain_efficiency_pct with one of "
       "wheelspin_time_s, shift_time_s"},
      {With(kTimeSlip, {"--solve", "horsepower"}),
       "--solve 'horsepower' names 1 parameter for 2 --target: each figure "
       "solves one"},
      {With(kTimeSlip, {"--quarter-mile-shifts", "0"}),
       "with no quarter-mile shift, quarter_mile_time_s does not depend on "
       "shift_time_s"},
      {With(kTimeSlip, {"--shift-time", "0.3"}),
       "--shift-time is the parameter solved for (the default); leave the "
       "option out or solve for another"},
      {{"match", "--target", "80-120kmh=3"},
       "--target '80-120kmh=3': '80-120kmh' is a time between two speeds, "
       "which is not matched (as sixty_to_eighty_s is not): give a time from "
       "the start, a distance's time or its speed"},
      {{"match", "--target", "eighth=8", "--target", "0-100kmh=6"},
       "both targets depend on horsepower and shift_time_s, so neither "
       "settles horsepower alone: give one that does not depend on "
       "shift_time_s (quarter_mile_speed_mph or top_speed_mph)"},
      {With(kTimeSlip, {"--gearbox", "single-speed"}),
       "--gearbox single-speed makes no shift, so shift_time_s, the parameter "
       "solved for (the default), cannot be solved; leave --gearbox out or "
       "solve for another"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProgramResult result = RunQuorvel(c.arguments);
    // On failure the status and stderr are printed, to show what came instead of the expected
    // usage error.
    EXPECT_TRUE(IsUsageError(result, c.message))
        << result.exitStatus << " " << result.stderrText;
  }
}

}  // namespace
}  // namespace quorvel::testing
