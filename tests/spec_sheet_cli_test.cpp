// A car entered from its spec sheet (--width, --height, --curb-weight,
// --gears, --gearbox 8AT): the same estimate as the values the README's
// "Your car" rules give by hand, a note saying where the frontal area came
// from, and a value given both ways refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace quorvel::testing {
namespace {

// Copies arguments, appends more and returns the result, so a base list such as byHand can be
// reused unchanged.
std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The BMW 540i of data/road-tests.csv: 335 hp, 8AT, 73.5 x 58.2 in, 4071
// lb curb; by hand 4251 lb, 24.953 sq ft, 0.30 and 7 shifts.
TEST(SpecSheetCliTest, SpecSheetOptionsGiveTheHandComputedEstimate) {
  // The hand rules' values for the 540i, given directly: 8 gears leave 7 available shifts, and the
  // quarter-mile shifts are left to auto.
  const std::vector<std::string> byHand = {"--horsepower",
                                           "335",
                                           "--weight",
                                           "4251",
                                           "--frontal-area",
                                           "24.953",
                                           "--drag-coefficient",
                                           "0.30",
                                           "--gearbox",
                                           "automatic",
                                           "--available-shifts",
                                           "7",
                                           "--quarter-mile-shifts",
                                           "auto"};
  // Three spellings of the same car: inches, pounds and 8AT; millimetres with and without a space
  // (1866.9 / 25.4 = 73.5, 1478.28 / 25.4 = 58.2), a pound suffix and a long gearbox name; and
  // curb weight 3991 plus load 260 = 4251 with the gears given apart. The first two reach 4251
  // through the default load of 180.
  const std::vector<std::vector<std::string>> sheets = {
      {"--horsepower", "335", "--width", "73.5", "--height", "58.2",
       "--curb-weight", "4071", "--gearbox", "8AT"},
      {"--horsepower", "335", "--width", "1866.9mm", "--height", "1478.28 mm",
       "--curb-weight", "4071lb", "--gearbox", "8-speed automatic"},
      {"--horsepower", "335", "--width", "73.5in", "--height", "58.2",
       "--curb-weight", "3991", "--load", "260", "--gearbox", "automatic",
       "--gears", "8"},
  };
  // Output must match in every format, so the spec-sheet options change only how the car is read,
  // not what is printed.
  for (const std::string format : {"report", "csv", "json"}) {
    const ProgramResult expected =
        RunQuorvel(With(With({"estimate"}, byHand), {"--format", format}));
    ASSERT_EQ(expected.exitStatus, 0) << expected.stderrText;
    for (const auto& sheet : sheets) {
      // Labels failures by format, the width argument and each sheet's tenth argument.
      SCOPED_TRACE(format + " " + sheet[3] + " " + sheet[9]);
      const ProgramResult result =
          RunQuorvel(With(With({"estimate"}, sheet), {"--format", format}));
      ASSERT_EQ(result.exitStatus, 0) << result.stderrText;
      EXPECT_EQ(result.stdoutText, expected.stdoutText);
      // The note goes to standard error, so standard output stays comparable: 0.84 x 73.5 x 58.2 =
      // 3593.268 sq in, / 144 = 24.953 sq ft, and 0.30 is chosen by the 58.2 in height, where the
      // 66 in car below gets 0.35.
      EXPECT_EQ(result.stderrText,
                "quorvel: frontal area 24.953 sq ft from 0.84 x width x "
                "height, drag coefficient 0.30 by the height\n");
    }
  }
  // trace and match read the car alike.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"trace", "--format", "csv"},
        std::vector<std::string>{"match", "--target",
                                 "quarter_mile_time_s=13.1", "--solve",
                                 "weight_lb", "--format", "csv"}}) {
    std::vector<std::string> sheet = sheets[0];
    std::vector<std::string> hand = byHand;
    if (command[0] == "match") {  // the weight is solved, so neither gives it
      // In sheets[0], positions 6 and 7 are --curb-weight 4071; in byHand, positions 2 and 3 are
      // --weight 4251, so both lists lose exactly the weight pair.
      sheet.erase(sheet.begin() + 6, sheet.begin() + 8);
      hand.erase(hand.begin() + 2, hand.begin() + 4);
    }
    const ProgramResult expected = RunQuorvel(With(command, hand));
    const ProgramResult result = RunQuorvel(With(command, sheet));
    ASSERT_EQ(expected.exitStatus, 0) << expected.stderrText;
    ASSERT_EQ(result.exitStatus, 0) << result.stderrText;
    EXPECT_EQ(result.stdoutText, expected.stdoutText) << command[0];
  }
}

// A given drag coefficient stands; a tall car takes 0.35; --gears alone
// counts the shifts.
TEST(SpecSheetCliTest, GivenDragCoefficientStandsAndGearsCountTheShifts) {
  // 0.84 x 74.9 x 66 / 144 = 28.837 sq ft; with the drag coefficient given, the note names only
  // the frontal area.
  const ProgramResult given =
      RunQuorvel({"estimate", "--width", "74.9", "--height", "66",
                  "--drag-coefficient", "0.33", "--format", "csv"});
  ASSERT_EQ(given.exitStatus, 0) << given.stderrText;
  EXPECT_EQ(given.stderrText,
            "quorvel: frontal area 28.837 sq ft from 0.84 x width x height\n");
  // Without a drag coefficient, the 66 in height gets 0.35, matching the hand-entered run below.
  const ProgramResult tall = RunQuorvel(
      {"estimate", "--width", "74.9", "--height", "66", "--format", "csv"});
  const ProgramResult byHand =
      RunQuorvel({"estimate", "--frontal-area", "28.837", "--drag-coefficient",
                  "0.35", "--format", "csv"});
  EXPECT_EQ(tall.stdoutText, byHand.stdoutText);
  // --gears 6 must give the same estimate as 5 available shifts with quarter-mile shifts auto, and
  // with no width or height it writes no note.
  const ProgramResult gears =
      RunQuorvel({"estimate", "--gears", "6", "--format", "csv"});
  const ProgramResult counted =
      RunQuorvel({"estimate", "--available-shifts", "5",
                  "--quarter-mile-shifts", "auto", "--format", "csv"});
  ASSERT_EQ(gears.exitStatus, 0) << gears.stderrText;
  EXPECT_EQ(gears.stdoutText, counted.stdoutText);
  EXPECT_EQ(gears.stderrText, "");
}

TEST(SpecSheetCliTest, AValueGivenBothWaysIsRefused) {
  // Each case gives a value two ways or a spec-sheet value that cannot be used; the curb-weight
  // case adds the default load of 180 before the range check, 30000 + 180 = 30180 > 20000, and
  // sweep refuses every spec-sheet option because it varies the vehicle options directly.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"estimate", "--weight", "3000", "--curb-weight", "2800"},
       "--weight cannot be given with --curb-weight, whose sum with --load is "
       "the weight: give one of them"},
      {{"estimate", "--width", "70", "--height", "55", "--frontal-area", "20"},
       "--width and --height give the frontal area, so --frontal-area cannot "
       "be given with them"},
      {{"trace", "--width", "70", "--height", "55", "--grill-area", "5"},
       "--width and --height give the frontal area, so --grill-area cannot be "
       "given with them"},
      {{"estimate", "--gears", "6", "--available-shifts", "5"},
       "--gears gives the available shifts, so --available-shifts cannot be "
       "given with it"},
      {{"estimate", "--gearbox", "8AT", "--gears", "6"},
       "--gearbox 8AT has 8 gears, but --gears is 6: give one of them"},
      {{"estimate", "--gearbox", "6MT", "--available-shifts", "5"},
       "--gearbox's gears give the available shifts, so --available-shifts "
       "cannot be given with them"},
      {{"estimate", "--width", "70"},
       "--width needs --height: the frontal area is 0.84 x width x height"},
      {{"estimate", "--load", "200"},
       "--load is what the car carries beyond --curb-weight: give that too"},
      {{"estimate", "--curb-weight", "30000"},
       "--curb-weight 30000 and --load 180 give --weight 30180, outside the "
       "accepted range 200 to 20000"},
      {{"estimate", "--width", "5ft", "--height", "50"},
       "--width '5ft': a length takes in or mm"},
      {{"estimate", "--gears", "0"}, "--gears '0' is outside 1 to 13"},
      {{"match", "--target", "quarter_mile_speed_mph=108", "--target",
        "quarter_mile_time_s=12.9", "--gearbox", "1"},
       "--gearbox 1 makes no shift, so shift_time_s, the parameter solved "
       "for (the default), cannot be solved; leave --gearbox out or solve for "
       "another"},
      {{"sweep", "--width", "70:80:5", "--height", "55"},
       "sweep takes no spec-sheet option (--width, --height, --curb-weight, "
       "--load, --gears): it varies the vehicle options themselves, so give "
       "--frontal-area, --drag-coefficient, --weight and --available-shifts "
       "instead"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProgramResult result = RunQuorvel(c.arguments);
    // Each case must be a usage error carrying exactly its message; when it is not, the exit
    // status and standard error are printed.
    EXPECT_TRUE(IsUsageError(result, c.message))
        << result.exitStatus << " " << result.stderrText;
  }
}

}  // namespace
}  // namespace quorvel::testing
