// Constants and working quantities shared by the acceleration run and the
// top-speed estimate, which evaluate the same drag-corrected motion law.
// Internal to those two units.

#ifndef QUORVEL_APP_MOTION_LAW_H_
#define QUORVEL_APP_MOTION_LAW_H_

#include "app/vehicle.h"

namespace quorvel::motion_law {

// Float constants enter the double arithmetic at their exact float values.
inline constexpr float kPowerPerHorsepower = 550.0f;  // ft*lbf/s per hp
inline constexpr float kSqrt2200 = 46.904156f;
inline constexpr float kSqrt550 = 23.452078f;
inline constexpr float kSqrt2 = 1.4142135f;
inline constexpr float kTwoSqrt2 = 2.828427f;
inline constexpr float kFeetPerSecondToMph = 15.0f / 22.0f;

// The three quantities both calculations form alike, each rounded to float
// when formed.
struct VehicleTerms {
  float m;   // mass, slugs: weightPounds / 32.2
  float Pe;  // effective horsepower: horsepower * efficiency / 100
  float k;   // drag constant, the drag force being k * v * v / 2
};

VehicleTerms FormVehicleTerms(const VehicleSpec& vehicle, float frontalArea,
                              const FixedValues& fixed);

}  // namespace quorvel::motion_law

#endif  // QUORVEL_APP_MOTION_LAW_H_
