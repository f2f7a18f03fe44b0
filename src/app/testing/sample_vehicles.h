// The vehicles whose figures are known, for the tests and benchmarks of the
// calculations and the report.

#ifndef QUORVEL_APP_TESTING_SAMPLE_VEHICLES_H_
#define QUORVEL_APP_TESTING_SAMPLE_VEHICLES_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/main_loop.h"
#include "app/vehicle.h"

namespace quorvel::testing {

// Every default of the entry dialogue.
inline VehicleSpec DefaultVehicle() {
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

// The slowest vehicle the entry accepts: the longest run.
inline VehicleSpec SlowestVehicle() {
  return {.horsepower = 125.0f,
          .dragCoefficient = 0.40f,
          .weightPounds = 4500.0f,
          .grillArea = 20.0f,
          .windshieldArea = 20.0f,
          .windshieldAngle = 45.0f,
          .wheelspinTime = 3.0f,
          .availableShifts = 5,
          .quarterMileShifts = 4};
}

// A light, powerful vehicle.
inline VehicleSpec LightVehicle(std::int32_t quarterMileShifts) {
  return {.horsepower = 1000.0f,
          .dragCoefficient = 0.20f,
          .weightPounds = 1500.0f,
          .grillArea = 2.0f,
          .windshieldArea = 2.0f,
          .windshieldAngle = 20.0f,
          .wheelspinTime = 1.0f,
          .availableShifts = 5,
          .quarterMileShifts = quarterMileShifts};
}

inline float FrontalAreaOf(const VehicleSpec& vehicle) {
  return FrontalArea(vehicle.windshieldAngle, vehicle.windshieldArea,
                     vehicle.grillArea);
}

// A figure as the report prints it: the value rounded correctly to as many
// decimals as `expected` shows.
inline std::string AsPrinted(double value, const std::string& expected) {
  const std::size_t point = expected.find('.');
  const int decimals = point == std::string::npos
                           ? 0
                           : static_cast<int>(expected.size() - point - 1);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace quorvel::testing

#endif  // QUORVEL_APP_TESTING_SAMPLE_VEHICLES_H_
