/*
 * Checks EstimateTopSpeed against known printed figures for sample vehicles and for the default
 * vehicle with its power and shifts varied. Each case's four figures are compared as printed text,
 * and a figure given as nullptr is not checked. The time of the maximum is not returned, so the
 * test recovers it from topSpeedTime.
 */
#include "model/top_speed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/frontal_area.h"
#include "model/parameters.h"
#include "model/testing/sample_vehicles.h"

namespace quorvel {
namespace {

using testing::AsPrinted;
using testing::LightVehicle;
using testing::SlowestVehicle;

// quarterMileShifts is kept one below availableShifts (2 gives 1), inside the dialogue's range,
// although EstimateTopSpeed does not read it.
VehicleSpec DefaultWith(float horsepower, std::int32_t availableShifts) {
  VehicleSpec vehicle = DefaultVehicle();
  vehicle.horsepower = horsepower;
  vehicle.availableShifts = availableShifts;
  vehicle.quarterMileShifts = availableShifts - 1;
  return vehicle;
}

struct TopSpeedCase {
  const char* name;
  VehicleSpec vehicle;
  // As printed, to the decimals shown; nullptr where no figure is known.
  const char* topSpeed;
  const char* topSpeedTime;
  const char* topSpeedDistance;
  const char* topSpeedWindForce;
  // The time of the maximum, before the shift and wheelspin losses.
  const char* peakTime;
};

TEST(EstimateTopSpeedTest, GivesTheKnownFigures) {
  // Power scales the peak time by Pe^(-1/3) and the speed by Pe^(1/3): 125 hp to 1000 hp is eight
  // times the power, so 50.50 s halves to 25.25 s and 124.41 mph doubles to 248.81 mph.
  const TopSpeedCase cases[] = {
      {"default vehicle", DefaultVehicle(), "174.505", "40.502", "7166.731",
       "281.493", "36.00"},
      // Only the available shifts count toward the time.
      {"two available shifts", DefaultWith(345.0f, 2), "174.505", "38.40",
       "7166.731", "281.493", "36.00"},
      // The distance depends on mass and drag alone, not on the power.
      {"125 hp", DefaultWith(125.0f, 5), "124.41", nullptr, "7166.73", nullptr,
       "50.50"},
      {"600 hp", DefaultWith(600.0f, 5), nullptr, nullptr, "7166.73", nullptr,
       nullptr},
      {"1000 hp", DefaultWith(1000.0f, 5), "248.81", nullptr, "7166.73",
       nullptr, "25.25"},
      {"slowest vehicle", SlowestVehicle(), "84.62", "37.42", "2984.72",
       "210.34", nullptr},
      {"light vehicle", LightVehicle(1), "497.73", "49.08", "25311.09",
       "286.06", nullptr},
  };
  const FixedValues fixed;
  for (const TopSpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TopSpeedFigures figures =
        EstimateTopSpeed(c.vehicle, FrontalArea(c.vehicle), fixed);

    const std::pair<float, const char*> printedFigures[] = {
        {figures.topSpeed, c.topSpeed},
        {figures.topSpeedTime, c.topSpeedTime},
        {figures.topSpeedDistance, c.topSpeedDistance},
        {figures.topSpeedWindForce, c.topSpeedWindForce},
    };
    for (const auto& [value, printed] : printedFigures) {
      if (printed != nullptr) {
        // Comparing text checks each figure only to the decimals its expected string shows.
        EXPECT_EQ(AsPrinted(value, printed), printed);
      }
    }
    if (c.peakTime != nullptr) {
      // The shift and wheelspin losses are taken off in double. In the two-shift case, 38.40 minus
      // 36.00 leaves 2.40 s for two 0.7 s shifts and the wheelspin.
      const double peakTime =
          static_cast<double>(figures.topSpeedTime) -
          c.vehicle.availableShifts * static_cast<double>(fixed.shiftTime) -
          c.vehicle.wheelspinTime;
      EXPECT_EQ(AsPrinted(peakTime, c.peakTime), c.peakTime);
    }
  }
}

}  // namespace
}  // namespace quorvel
