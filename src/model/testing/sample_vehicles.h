// Vehicles whose figures are known, for the tests and benchmarks of the
// calculations and of what prints them.

#ifndef QUORVEL_MODEL_TESTING_SAMPLE_VEHICLES_H_
#define QUORVEL_MODEL_TESTING_SAMPLE_VEHICLES_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/parameters.h"
#include "model/vehicle.h"

namespace quorvel::testing {

// The slowest vehicle the accepted ranges allow: the longest run.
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

#endif  // QUORVEL_MODEL_TESTING_SAMPLE_VEHICLES_H_
