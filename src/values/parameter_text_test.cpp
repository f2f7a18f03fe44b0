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
      {kHorsepower, "125", ""},
      {kHorsepower, "1000", ""},
      {kHorsepower, "1e3", ""},
      // Rounded to the limit itself, so accepted.
      {kHorsepower, "124.999999", ""},
      {kHorsepower, "124.99999",
       "--horsepower 124.99999 is outside the accepted range 125 to 1000"},
      {kHorsepower, "1000.0001",
       "--horsepower 1000.0001 is outside the accepted range 125 to 1000"},
      // The limits are floats: typing them is accepted.
      {kDragCoefficient, "0.2", ""},
      {kDragCoefficient, ".20", ""},
      {kDragCoefficient, "0.4", ""},
      {kDragCoefficient, "0.19",
       "--drag-coefficient 0.19 is outside the accepted range 0.2 to 0.4"},
      {kDragCoefficient, "0.400001",
       "--drag-coefficient 0.400001 is outside the accepted range 0.2 to 0.4"},
      {kWeight, "12,5", "--weight '12,5' is not a plain decimal number"},
      {kWeight, "1,500", "--weight '1,500' is not a plain decimal number"},
      {kWeight, "12abc", "--weight '12abc' is not a plain decimal number"},
      {kWeight, "nan", "--weight 'nan' is not a plain decimal number"},
      {kWeight, "inf", "--weight 'inf' is not a plain decimal number"},
      {kWeight, "", "--weight is empty"},
      {kWeight, "1e40",
       "--weight '1e40' is outside the range of single precision"},
      {kGrillArea, "20", ""},
      {kWindshieldArea, "1.99",
       "--windshield-area 1.99 is outside the accepted range 2 to 20"},
      {kWindshieldAngle, "45", ""},
      {kWheelspinTime, "3.5",
       "--wheelspin-time 3.5 is outside the accepted range 1 to 3"},
      {kAvailableShifts, "5", ""},
      {kAvailableShifts, "0",
       "--available-shifts 0 is outside the accepted range 1 to 5"},
      {kAvailableShifts, "2.5",
       "--available-shifts '2.5' is not a whole number"},
      {kQuarterMileShifts, "4", ""},
      {kQuarterMileShifts, "3e0",
       "--quarter-mile-shifts '3e0' is not a whole number"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Problem(c, Naming::kOption), c.problem);
  }
}

TEST(ParameterTextTest, CellsAreNamedByTheirColumn) {
  EXPECT_EQ(Problem({ParameterId::kWeight, "9000", ""}, Naming::kColumn),
            "weight_lb 9000 is outside the accepted range 1500 to 4500");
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

TEST(ParameterTextTest, VehicleProblemNamesTheShiftPair) {
  VehicleSpec vehicle = DefaultVehicle();
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption), "");
  vehicle.availableShifts = 3;
  vehicle.quarterMileShifts = 3;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption),
            "--quarter-mile-shifts 3 does not fit --available-shifts 3: "
            "accepted 1 to --available-shifts - 1");
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kColumn),
            "quarter_mile_shifts 3 does not fit available_shifts 3: "
            "accepted 1 to available_shifts - 1");
  // A value the user did not give is named as the default.
  const ParameterId quarterMile[] = {ParameterId::kQuarterMileShifts};
  vehicle.availableShifts = 2;
  vehicle.quarterMileShifts = 2;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption, quarterMile),
            "--quarter-mile-shifts 2 (the default) does not fit "
            "--available-shifts 2: accepted 1 to --available-shifts - 1");
  const ParameterId available[] = {ParameterId::kAvailableShifts};
  vehicle.availableShifts = 4;
  vehicle.quarterMileShifts = 4;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kOption, available),
            "--quarter-mile-shifts 4 does not fit --available-shifts 4 (the "
            "default): accepted 1 to --available-shifts - 1");
  vehicle.weightPounds = 100.0f;
  EXPECT_EQ(VehicleProblem(vehicle, Naming::kColumn),
            "weight_lb 100 is outside the accepted range 1500 to 4500");
}

}  // namespace
}  // namespace quorvel::values
