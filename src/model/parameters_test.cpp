/*
 * Checks the parameter table and the functions over it. The table's defaults must build the
 * expected default vehicle, and each command-line column must map back to its own entry. Get and
 * set must reach a separate field for each id. The model's limits must be inclusive floats that
 * reject NaN. Validate must name the first parameter out of range in table order, and only then
 * check the shift pair.
 */
#include "model/parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/command_line_parameters.h"

namespace quorvel {
namespace {

TEST(ParametersTest, DefaultVehicleHoldsTheDialogueDefaults) {
  const VehicleSpec expected{.horsepower = 345.0f,
                             .dragCoefficient = 0.29f,
                             .weightPounds = 3400.0f,
                             .grillArea = 9.72f,
                             .windshieldArea = 13.61f,
                             .windshieldAngle = 22.0f,
                             .wheelspinTime = 1.0f,
                             .availableShifts = 5,
                             .quarterMileShifts = 2};
  EXPECT_EQ(DefaultVehicle(), expected);
}

TEST(ParametersTest, ColumnsFindTheirParameter) {
  for (const Parameter& parameter : kCommandLineParameters) {
    // The pointer is compared, not just the id, so the lookup must return the table's own entry
    // rather than a copy.
    EXPECT_EQ(FindParameterByColumn(parameter.column), &parameter);
  }
  EXPECT_EQ(FindParameterByColumn("weight_lb")->id, ParameterId::kWeight);
  EXPECT_EQ(FindParameterByColumn("shift_time_s")->id, ParameterId::kShiftTime);
  // Columns match case-sensitively, so "Horsepower" finds nothing.
  EXPECT_EQ(FindParameterByColumn("Horsepower"), nullptr);
}

TEST(ParametersTest, SetAndGetReachTheirOwnField) {
  VehicleSpec vehicle;
  for (const Parameter& parameter : kParameters) {
    // Every parameter is set to its upper limit before any is read back, so two ids writing the
    // same field would make one read back the wrong limit.
    SetParameter(vehicle, parameter.id, parameter.highest);
  }
  EXPECT_EQ(vehicle.dragCoefficient, 0.4f);
  EXPECT_EQ(vehicle.windshieldAngle, 45.0f);
  EXPECT_EQ(vehicle.availableShifts, 5);
  EXPECT_EQ(vehicle.quarterMileShifts, 4);
  for (const Parameter& parameter : kParameters) {
    EXPECT_EQ(GetParameter(vehicle, parameter.id), parameter.highest)
        << parameter.column;
  }
}

struct RangeCase {
  ParameterId id;
  ParameterValue value;
  bool inRange;
};

TEST(ParametersTest, LimitsAreFloatsAndIncluded) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each nextafter case is one float past a limit, so the limits must hold exactly, with no
  // tolerance; NaN must fail because every comparison with it is false.
  const RangeCase cases[] = {
      // 0.2 and 0.4 as typed read as the float limits themselves.
      {ParameterId::kDragCoefficient, 0.2f, true},
      {ParameterId::kDragCoefficient, 0.4f, true},
      {ParameterId::kDragCoefficient, std::nextafter(0.4f, 1.0f), false},
      {ParameterId::kDragCoefficient, std::nextafter(0.2f, 0.0f), false},
      {ParameterId::kHorsepower, 125.0f, true},
      {ParameterId::kHorsepower, 1000.0f, true},
      {ParameterId::kHorsepower, 1000.0001f, false},
      {ParameterId::kHorsepower, nan, false},
      {ParameterId::kWheelspinTime, 1.0f, true},
      {ParameterId::kWheelspinTime, 0.999f, false},
      {ParameterId::kAvailableShifts, std::int32_t{0}, false},
      {ParameterId::kAvailableShifts, std::int32_t{1}, true},
      {ParameterId::kAvailableShifts, std::int32_t{6}, false},
      {ParameterId::kQuarterMileShifts, std::int32_t{4}, true},
      {ParameterId::kQuarterMileShifts, std::int32_t{5}, false},
  };
  for (const RangeCase& c : cases) {
    const Parameter& parameter = ParameterOf(c.id);
    EXPECT_EQ(InRange(parameter, c.value), c.inRange)
        << parameter.column << " "
        << std::visit([](auto v) { return std::to_string(v); }, c.value);
  }
}

TEST(ParametersTest, ValidateNamesTheFirstParameterOutOfRangeThenThePair) {
  EXPECT_FALSE(Validate(DefaultVehicle()).has_value());

  // Weight 9000 is above 4500 and grill area 1.0 is below 2.0, but weight comes first in table
  // order, so it is the one named.
  VehicleSpec twoBad = DefaultVehicle();
  twoBad.weightPounds = 9000.0f;
  twoBad.grillArea = 1.0f;
  const auto weight = Validate(twoBad);
  ASSERT_TRUE(weight.has_value());
  EXPECT_EQ(weight->kind, Violation::Kind::kOutOfRange);
  EXPECT_EQ(weight->parameter, ParameterId::kWeight);

  struct PairCase {
    std::int32_t available;
    std::int32_t quarterMile;
    bool fits;
  };
  // The model's rule allows 1 to available minus 1, so {3, 3} fails because 3 exceeds 2, and {5,
  // 0} fails because it is below 1.
  const PairCase pairs[] = {{5, 4, true},  {2, 1, true},  {3, 3, false},
                            {2, 2, false}, {1, 1, false}, {5, 0, false}};
  for (const PairCase& c : pairs) {
    VehicleSpec vehicle = DefaultVehicle();
    vehicle.availableShifts = c.available;
    vehicle.quarterMileShifts = c.quarterMile;
    EXPECT_EQ(ShiftPairFits(vehicle), c.fits)
        << c.available << " available, " << c.quarterMile << " quarter mile";
    const auto violation = Validate(vehicle);
    // For {5, 0} the violation is kOutOfRange, since 0 lies below the quarter-mile shifts' lowest;
    // only its kind differs.
    EXPECT_EQ(violation.has_value(), !c.fits);
  }
  VehicleSpec mismatch = DefaultVehicle();
  mismatch.availableShifts = 3;
  mismatch.quarterMileShifts = 3;
  // Both 3s lie within their ranges, so only the pair rule can reject this vehicle.
  EXPECT_EQ(Validate(mismatch)->kind, Violation::Kind::kShiftPair);
}

}  // namespace
}  // namespace quorvel
