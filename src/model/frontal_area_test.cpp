#include "model/frontal_area.h"

#include <gtest/gtest.h>

#include "model/estimate.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

using testing::AsPrinted;

struct FrontalAreaCase {
  const char* name;
  float windshieldAngle;  // degrees
  float windshieldArea;   // square feet
  float grillArea;        // square feet
  const char* printed;    // square feet, three decimals
};

// The slowest vehicle's figure also pins the angle conversion: dividing by
// 57.3 gives 34.141 square feet, a true radian conversion 34.142.
TEST(FrontalAreaTest, ProjectsTheWindshieldOntoTheGrill) {
  const FrontalAreaCase cases[] = {
      {"defaults", 22.0f, 13.61f, 9.72f, "14.818"},
      {"slowest vehicle", 45.0f, 20.0f, 20.0f, "34.141"},
      {"light vehicle", 20.0f, 2.0f, 2.0f, "2.684"},
  };
  for (const FrontalAreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleSpec vehicle;
    vehicle.windshieldAngle = c.windshieldAngle;
    vehicle.windshieldArea = c.windshieldArea;
    vehicle.grillArea = c.grillArea;
    EXPECT_EQ(AsPrinted(FrontalArea(vehicle), c.printed), c.printed);
  }
}

// A given area enters the run and the top speed where the computed one
// does: the same area given or computed gives the same figures, whatever
// grill, windshield and angle then hold.
TEST(FrontalAreaTest, AGivenAreaStandsForTheThree) {
  const VehicleSpec computed = testing::SlowestVehicle();
  VehicleSpec given = testing::LightVehicle(2);
  given.horsepower = computed.horsepower;
  given.dragCoefficient = computed.dragCoefficient;
  given.weightPounds = computed.weightPounds;
  given.wheelspinTime = computed.wheelspinTime;
  given.quarterMileShifts = computed.quarterMileShifts;
  given.frontalArea = FrontalArea(computed);
  EXPECT_EQ(FrontalArea(given), FrontalArea(computed));
  const Estimate fromGiven = EstimateVehicle(given);
  const Estimate fromComputed = EstimateVehicle(computed);
  ASSERT_TRUE(fromGiven.figures && fromComputed.figures);
  EXPECT_EQ(fromGiven.frontalArea, fromComputed.frontalArea);
  EXPECT_EQ(fromGiven.figures->run.figures, fromComputed.figures->run.figures);
  EXPECT_EQ(fromGiven.figures->topSpeed, fromComputed.figures->topSpeed);
}

}  // namespace
}  // namespace quorvel
