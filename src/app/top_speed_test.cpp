/*
 * Checks EstimateTopSpeed against figures known to the precision the report prints, and checks
 * that it leaves the other RunResults fields untouched. The first test takes each case's vehicle,
 * derives its frontal area with FrontalArea, runs the estimate on default FixedValues and compares
 * each figure after rounding it to as many decimals as its expected text shows. The second test
 * fills the other fields with distinct sentinels before the call and compares their bits
 * afterwards.
 */
#include "app/top_speed.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/main_loop.h"
#include "app/vehicle.h"
#include "gtest/gtest.h"

namespace quorvel {
namespace {

// A value as the report prints it: rounded correctly to as many decimals as
// `expected` shows.
std::string AsPrinted(double value, const std::string& expected) {
  // The decimals are the characters after the first point: "174.505" gives 3, "36.00" gives 2, and
  // a text without a point gives 0, so the value prints as a whole number.
  const std::size_t point = expected.find('.');
  const int decimals = point == std::string::npos
                           ? 0
                           : static_cast<int>(expected.size() - point - 1);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

VehicleSpec DefaultVehicle() {
  return {.horsepower = 345.0f,
          .dragCoefficient = 0.29f,
          .weightPounds = 3400.0f,
          .grillArea = 9.72f,
          .windshieldArea = 13.61f,
          .windshieldAngle = 22.0f,
          .wheelspinTime = 1.0f,
          .availableShifts = 5,
          .quarterMileShifts = 2};
}

// The quarter-mile shifts are set one below the available shifts, so 5 gives 4, the largest count
// the entry accepts.
VehicleSpec DefaultWith(float horsepower, std::int32_t availableShifts) {
  VehicleSpec vehicle = DefaultVehicle();
  vehicle.horsepower = horsepower;
  vehicle.availableShifts = availableShifts;
  vehicle.quarterMileShifts = availableShifts - 1;
  return vehicle;
}

float FrontalAreaOf(const VehicleSpec& vehicle) {
  return FrontalArea(vehicle.windshieldAngle, vehicle.windshieldArea,
                     vehicle.grillArea);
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

// Power changes speed and time by its cube root, because T goes as Pe^(-1/3): 125 hp to 1000 hp is
// 8 times the power, which halves the peak time (50.50 to 25.25) and doubles the speed (124.41 to
// 248.81). Dropping from five to two available shifts takes 2.10 s off the time and changes
// nothing else.
TEST(EstimateTopSpeedTest, GivesTheKnownFigures) {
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
      {"slowest vehicle",
       {.horsepower = 125.0f,
        .dragCoefficient = 0.40f,
        .weightPounds = 4500.0f,
        .grillArea = 20.0f,
        .windshieldArea = 20.0f,
        .windshieldAngle = 45.0f,
        .wheelspinTime = 3.0f,
        .availableShifts = 5,
        .quarterMileShifts = 4},
       "84.62",
       "37.42",
       "2984.72",
       "210.34",
       nullptr},
      {"light vehicle",
       {.horsepower = 1000.0f,
        .dragCoefficient = 0.20f,
        .weightPounds = 1500.0f,
        .grillArea = 2.0f,
        .windshieldArea = 2.0f,
        .windshieldAngle = 20.0f,
        .wheelspinTime = 1.0f,
        .availableShifts = 5,
        .quarterMileShifts = 1},
       "497.73",
       "49.08",
       "25311.09",
       "286.06",
       nullptr},
  };
  const FixedValues fixed;
  for (const TopSpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunResults results;
    EstimateTopSpeed(c.vehicle, FrontalAreaOf(c.vehicle), fixed, results);

    const std::pair<float, const char*> figures[] = {
        {results.topSpeed, c.topSpeed},
        {results.topSpeedTime, c.topSpeedTime},
        {results.topSpeedDistance, c.topSpeedDistance},
        {results.topSpeedWindForce, c.topSpeedWindForce},
    };
    for (const auto& [value, printed] : figures) {
      if (printed != nullptr) {
        EXPECT_EQ(AsPrinted(value, printed), printed);
      }
    }
    // This undoes the shift and wheelspin terms that EstimateTopSpeed adds to T, working in
    // double. For the default vehicle, 40.502 minus five shift times minus 1 s must print as
    // 36.00.
    if (c.peakTime != nullptr) {
      const double peakTime =
          static_cast<double>(results.topSpeedTime) -
          c.vehicle.availableShifts * static_cast<double>(fixed.shiftTime) -
          c.vehicle.wheelspinTime;
      EXPECT_EQ(AsPrinted(peakTime, c.peakTime), c.peakTime);
    }
  }
}

// Compares the stored bytes rather than using ==, so a sentinel must come back exactly as written,
// and a NaN still compares equal to itself.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(EstimateTopSpeedTest, WritesOnlyItsFourFields) {
  RunResults results;
  constexpr float RunResults::*kRunFields[] = {
      &RunResults::zeroToSixtyTime,      &RunResults::zeroToEightyTime,
      &RunResults::sixtyToEightyTime,    &RunResults::zeroToHundredTime,
      &RunResults::quarterMileTime,      &RunResults::quarterMileSpeed,
      &RunResults::quarterMileWindForce, &RunResults::simulationDistance};
  // Each field gets its own value (-101, -102, down to -108), so a value moved from one field to
  // another would also fail the check.
  float sentinel = -101.0f;
  for (auto field : kRunFields) results.*field = sentinel--;
  // These four start at -1 so the positive checks below show that the call wrote each of them.
  results.topSpeed = results.topSpeedTime = results.topSpeedDistance =
      results.topSpeedWindForce = -1.0f;

  EstimateTopSpeed(DefaultVehicle(), FrontalAreaOf(DefaultVehicle()),
                   FixedValues{}, results);

  sentinel = -101.0f;
  for (auto field : kRunFields) {
    EXPECT_TRUE(SameBits(results.*field, sentinel--)) << results.*field;
  }
  EXPECT_GT(results.topSpeed, 0.0f);
  EXPECT_GT(results.topSpeedTime, 0.0f);
  EXPECT_GT(results.topSpeedDistance, 0.0f);
  EXPECT_GT(results.topSpeedWindForce, 0.0f);
}

}  // namespace
}  // namespace quorvel
