/*
 * Forms the mass, effective horsepower and drag constant that both motion calculations share, each
 * in double from float inputs and rounded to float once.
 */
#include "app/motion_law.h"

namespace quorvel::motion_law {

namespace {

// Dividing a weight in pounds by this gives mass in slugs: 3220 lb gives 100 slugs.
constexpr float kGravity = 32.2f;  // ft/s^2: weight to slugs
constexpr float kPercent = 100.0f;

}  // namespace

VehicleTerms FormVehicleTerms(const VehicleSpec& vehicle, float frontalArea,
                              const FixedValues& fixed) {
  VehicleTerms terms;
  terms.m =
      static_cast<float>(static_cast<double>(vehicle.weightPounds) / kGravity);
  terms.Pe = static_cast<float>(static_cast<double>(vehicle.horsepower) *
                                fixed.drivetrainEfficiency / kPercent);
  terms.k =
      static_cast<float>(static_cast<double>(frontalArea) *
                         vehicle.dragCoefficient * fixed.airDensityFactor);
  return terms;
}

}  // namespace quorvel::motion_law
