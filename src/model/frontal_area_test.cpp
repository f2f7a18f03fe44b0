#include "model/frontal_area.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quorvel
