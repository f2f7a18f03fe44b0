/*
 * Checks that the default vehicle gets its printed area, its quarter-mile time and the separately
 * computed top speed. Also checks that a vehicle too weak to finish keeps its frontal area but
 * gets no figures.
 */
#include "model/estimate.h"

#include <gtest/gtest.h>

#include "model/frontal_area.h"
#include "model/parameters.h"
#include "model/testing/sample_vehicles.h"
#include "model/top_speed.h"

namespace quorvel {
namespace {

using testing::AsPrinted;

TEST(EstimateVehicleTest, CombinesAreaRunAndTopSpeed) {
  const VehicleSpec vehicle = DefaultVehicle();
  const Estimate estimate = EstimateVehicle(vehicle);
  EXPECT_EQ(AsPrinted(estimate.frontalArea, "14.818"), "14.818");
  ASSERT_TRUE(estimate.figures.has_value());
  EXPECT_EQ(AsPrinted(estimate.figures->run.figures.quarterMileTime, "13.210"),
            "13.210");
  EXPECT_EQ(estimate.figures->topSpeed,
            EstimateTopSpeed(vehicle, FrontalArea(vehicle), FixedValues{}));
}

TEST(EstimateVehicleTest, NoSolutionLeavesTheFiguresEmpty) {
  VehicleSpec weak = DefaultVehicle();
  // At 4.5 hp the run does not pass the quarter mile within the default step limit.
  weak.horsepower = 4.5f;
  const Estimate estimate = EstimateVehicle(weak);
  EXPECT_EQ(AsPrinted(estimate.frontalArea, "14.818"), "14.818");
  EXPECT_FALSE(estimate.figures.has_value());
}

}  // namespace
}  // namespace quorvel
