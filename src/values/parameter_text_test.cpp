#include "values/parameter_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::values {
namespace {

// An option or cell value: read, then checked against the limits.
struct ValueCase {
  ParameterId id;
  std::string text;
  std::string problem;  // empty: accepted
};

// The message a command gives for `text`, or empty when accepted.
std::string Problem(const ValueCase& c, Naming naming) {
  const Parameter& parameter = ParameterOf(c.id);
  const auto value = ReadParameterValue(parameter, c.text, naming);
  if (!value) return value.error();
  return RangeProblem(parameter, *value, naming);
}

TEST(ParameterTextTest, ReadsAndChecksOptionValues) {
  using enum ParameterId;
  const ValueCase cases[] = {
      {kHorsepower, "1", ""},
      {kHorsepower, "116", ""},
      {kHorsepower, "5000", ""},
      {kHorsepower, "5e3", ""},
      // Rounded to the limit itself, so accepted.
      {kHorsepower, "0.99999999", ""},
      {kHorsepower, "0.9999",
       "--horsepower 0.9999 is outside the accepted range 1 to 5000"},
      {kHorsepower, "5000.001",
       "--horsepower 5000.001 is outside the accepted range 1 to 5000"},
      // The limits are floats: typing them is accepted.
      {kDragCoefficient, "0.05", ""},
      {kDragCoefficient, ".050", ""},
      {kDragCoefficient, "1.5", ""},
      {kDragCoefficient, "0.049",
       "--drag-coefficient 0.049 is outside the accepted range 0.05 to 1.5"},
      {kDragCoefficient, "1.500001",
       "--drag-coefficient 1.500001 is outside the accepted range 0.05 to 1.5"},
      {kWeight, "12,5", "--weight '12,5' is not a plain decimal number"},
      {kWeight, "1,500", "--weight '1,500' is not a plain decimal number"},
      {kWeight, "12abc", "--weight '12abc' is not a plain decimal number"},
      {kWeight, "nan", "--weight 'nan' is not a plain decimal number"},
      {kWeight, "inf", "--weight 'inf' is not a plain decimal number"},
      {kWeight, "", "--weight is empty"},
      {kWeight, "1e40",
       "--weight '1e40' is outside the range of single precision"},
      {kWeight, "20000", ""},
      {kWeight, "199",
       "--weight 199 is outside the accepted range 200 to 20000"},
      // The least frontal area: a grill of 1 sq ft.
      {kGrillArea, "1", ""},
      {kGrillArea, "0.99",
       "--grill-area 0.99 is outside the accepted range 1 to 100"},
      {kWindshieldArea, "0", ""},
      {kWindshieldArea, "-0.01",
       "--windshield-area -0.01 is outside the accepted range 0 to 100"},
      {kWindshieldAngle, "90", ""},
      {kWindshieldAngle, "90.01",
       "--windshield-angle 90.01 is outside the accepted range 0 to 90"},
      {kWheelspinTime, "0", ""},
      {kWheelspinTime, "10.5",
       "--wheelspin-time 10.5 is outside the accepted range 0 to 10"},
      {kAvailableShifts, "0", ""},
      {kAvailableShifts, "12", ""},
      {kAvailableShifts, "13",
       "--available-shifts 13 is outside the accepted range 0 to 12"},
      {kQuarterMileShifts, "0", ""},
      {kQuarterMileShifts, "-1",
       "--quarter-mile-shifts -1 is outside the accepted range 0 to 12"},
      {kAvailableShifts, "2.5",
       "--available-shifts '2.5' is not a whole number"},
      {kQuarterMileShifts, "12", ""},
      {kQuarterMileShifts, "3e0",
       "--quarter-mile-shifts '3e0' is not a whole number"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Problem(c, Naming::kOption), c.problem);
  }
}

TEST(ParameterTextTest, CellsAreNamedByTheirColumn) {
  EXPECT_EQ(Problem({ParameterId::kWeight, "90000", ""}, Naming::kColumn),
            "weight_lb 90000 is outside the accepted range 200 to 20000");
  EXPECT_EQ(Problem({ParameterId::kWeight, "", ""}, Naming::kColumn),
            "weight_lb is empty");
}

// A value in a message can neither act on the terminal nor flood it.
TEST(ParameterTextTest, QuotedValuesAreEscapedAndBounded) {
  EXPECT_EQ(Quoted("12abc"), "'12abc'");
  EXPECT_EQ(Quoted("\x1B]0;title\x07\r\xC2\x9B"),
            "'\\x1B]0;title\\x07\\x0D\\xC2\\x9B'");
  const std::string quoted =
      Quoted(std::string(1000, 'a') + std::string(1000, 'z'));
  EXPECT_EQ(quoted.size(), kLongestQuotedText + 1);
  EXPECT_EQ(quoted,
            "'" + std::string(126, 'a') + "..." + std::string(126, 'z') + "'");
  const auto cell =
      ReadParameterValue(ParameterOf(ParameterId::kWeight),
                         std::string(1 << 20, '9') + "x", Naming::kColumn);
  ASSERT_FALSE(cell.has_value());
  EXPECT_LT(cell.error().size(), kLongestQuotedText + 64);
}

// The command line's pair rule: 0 <= quarter-mile shifts <= available
// shifts. Pairs the dialogue refuses (no shift, a shift in every gear, more
// than 5 gears) are accepted.
TEST(ParameterTextTest, VehicleProblemNamesTheShiftPair) {
  VehicleSpec vehicle = DefaultVehicle();
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption), "");
  const struct {
    std::int32_t available;
    std::int32_t quarterMile;
  } fitting[] = {{0, 0}, {1, 0}, {1, 1}, {3, 3}, {12, 12}, {9, 7}};
  for (const auto& shifts : fitting) {
    vehicle.availableShifts = shifts.available;
    vehicle.quarterMileShifts = shifts.quarterMile;
    EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption), "")
        << shifts.available << " " << shifts.quarterMile;
  }
  vehicle.availableShifts = 3;
  vehicle.quarterMileShifts = 4;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption),
            "--quarter-mile-shifts 4 does not fit --available-shifts 3: "
            "accepted 0 to --available-shifts");
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kColumn),
            "quarter_mile_shifts 4 does not fit available_shifts 3: "
            "accepted 0 to available_shifts");
  // A value the user did not give is named as the default.
  const ParameterId quarterMile[] = {ParameterId::kQuarterMileShifts};
  vehicle.availableShifts = 1;
  vehicle.quarterMileShifts = 2;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption, quarterMile),
            "--quarter-mile-shifts 2 (the default) does not fit "
            "--available-shifts 1: accepted 0 to --available-shifts");
  const ParameterId available[] = {ParameterId::kAvailableShifts};
  vehicle.availableShifts = 5;
  vehicle.quarterMileShifts = 6;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption, available),
            "--quarter-mile-shifts 6 does not fit --available-shifts 5 (the "
            "default): accepted 0 to --available-shifts");
  vehicle.weightPounds = 100.0f;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kColumn),
            "weight_lb 100 is outside the accepted range 200 to 20000");
}

}  // namespace
}  // namespace quorvel::values
