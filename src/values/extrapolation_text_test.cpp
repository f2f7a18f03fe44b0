/*
 * Checks OutsideModelText in both namings: on the default vehicle, on values pushed outside the
 * model's ranges, and on quarter-mile shifts that pass their own range but break the pair rule.
 */
#include "values/extrapolation_text.h"

#include <gtest/gtest.h>

namespace quorvel::values {
namespace {

TEST(ExtrapolationTextTest, NamesEachValueOutsideTheModelsRanges) {
  VehicleSpec vehicle = DefaultVehicle();
  // The default vehicle lies within every model range, so the text is empty.
  EXPECT_EQ(OutsideModelText(vehicle, Naming::kOption), "");
  vehicle.horsepower = 116.0f;
  vehicle.weightPounds = 5600.0f;
  EXPECT_EQ(OutsideModelText(vehicle, Naming::kOption),
            "--horsepower 116 (125 to 1000), --weight 5600 (1500 to 4500)");
  vehicle = DefaultVehicle();
  vehicle.quarterMileShifts = 0;
  vehicle.wheelspinTime = 0.5f;
  // Wheelspin comes first although it was set second: the text follows table order.
  EXPECT_EQ(OutsideModelText(vehicle, Naming::kColumn),
            "wheelspin_time_s 0.5 (1 to 3), quarter_mile_shifts 0 (1 to 4)");
  // Within its own range but a shift in every gear: the pair rule.
  vehicle = DefaultVehicle();
  vehicle.availableShifts = 2;
  vehicle.quarterMileShifts = 2;
  EXPECT_EQ(OutsideModelText(vehicle, Naming::kOption),
            "--quarter-mile-shifts 2 (1 to --available-shifts - 1)");
}

}  // namespace
}  // namespace quorvel::values
