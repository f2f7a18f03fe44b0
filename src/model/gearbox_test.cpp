/*
 * Checks that lookup matches names exactly and lists them in table order, and that
 * ShiftsBeforeTrap counts one shift per gear, except the last, that tops out below the trap.
 * WithShiftsCounted must give the same count whether the input carried 0 or 3 shifts, must agree
 * with ShiftsBeforeTrap on the counted vehicle's own estimate, and must leave 0 when there is no
 * run.
 */
#include "model/gearbox.h"

#include <gtest/gtest.h>

#include "model/estimate.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

TEST(GearboxTest, KindsAreFoundByTheirExactNames) {
  for (const GearboxKind& kind : kGearboxes) {
    ASSERT_NE(FindGearbox(kind.name), nullptr);
    EXPECT_EQ(FindGearbox(kind.name)->id, kind.id);
  }
  EXPECT_EQ(FindGearbox("sport"), nullptr);
  // Matching is case-sensitive.
  EXPECT_EQ(FindGearbox("Manual"), nullptr);
  EXPECT_EQ(FindGearbox(""), nullptr);
  EXPECT_EQ(GearboxNames(), "manual, automatic, dual-clutch, single-speed");
}

// Gear tops for six gears and a top speed of 150 mph: 90.9, 100.5, 111.1,
// 122.8, 135.7 mph, then 150 in sixth.
TEST(GearboxTest, ShiftsOutOfEachGearThatTopsOutBelowTheTrapSpeed) {
  struct Case {
    std::int32_t availableShifts;
    float trap;
    float top;
    std::int32_t shifts;
  };
  // With twelve gears the tops step by 1.65^(1/11): 90.9, 95.1, 99.6, 104.2 mph, so a 101 mph trap
  // makes three shifts; with two gears and a 165 mph top, first gear tops at exactly 100.
  const Case cases[] = {
      {0, 100.0f, 150.0f, 0},  // one gear never shifts
      {5, 90.0f, 150.0f, 0},
      {5, 100.0f, 150.0f, 1},
      {5, 101.0f, 150.0f, 2},
      {5, 140.0f, 150.0f, 5},
      // The last gear is never left, whatever the trap speed.
      {5, 150.0f, 150.0f, 5},
      {1, 99.0f, 165.0f, 0},
      {1, 101.0f, 165.0f, 1},
      {11, 101.0f, 150.0f, 3},
  };
  for (const Case& c : cases) {
    // The default spread, kGearSpread, applies here.
    EXPECT_EQ(ShiftsBeforeTrap(c.availableShifts, c.trap, c.top), c.shifts)
        << c.availableShifts << " shifts, trap " << c.trap << ", top " << c.top;
  }
}

TEST(GearboxTest, CountsTheShiftsFromTheCarsOwnTrapAndTopSpeeds) {
  for (const std::int32_t given : {0, 3}) {
    VehicleInput vehicle = DefaultInput();
    vehicle.spec.availableShifts = 8;
    vehicle.spec.quarterMileShifts = given;
    const VehicleInput counted = WithShiftsCounted(vehicle);
    const Estimate estimate = EstimateVehicle(counted.spec, counted.fixed);
    ASSERT_TRUE(estimate.figures.has_value());
    EXPECT_EQ(
        counted.spec.quarterMileShifts,
        ShiftsBeforeTrap(8, estimate.figures->run.figures.quarterMileSpeed,
                         estimate.figures->topSpeed.topSpeed));
    EXPECT_GT(counted.spec.quarterMileShifts, 0);
  }
  // No run, no count.
  VehicleInput slow = DefaultInput();
  slow.spec = testing::SlowestVehicle();
  // This step limit leaves the slowest vehicle without a quarter-mile solution, so no count is
  // made.
  slow.fixed.stepLimit = 1000;
  EXPECT_EQ(WithShiftsCounted(slow).spec.quarterMileShifts, 0);
}

}  // namespace
}  // namespace quorvel
