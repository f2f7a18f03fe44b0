#include "model/frontal_area.h"

#include <cmath>

namespace quorvel {

float FrontalArea(const VehicleSpec& vehicle) {
  if (vehicle.frontalArea) return *vehicle.frontalArea;
  // Degrees per radian is the float 57.3, not 180/pi.
  constexpr float kDegreesPerRadian = 57.3f;
  const double angle =
      static_cast<double>(vehicle.windshieldAngle) / kDegreesPerRadian;
  return static_cast<float>(std::sin(angle) * vehicle.windshieldArea +
                            vehicle.grillArea);
}

}  // namespace quorvel
