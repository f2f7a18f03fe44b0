// The vehicle's frontal area: the windshield projected onto the grill.

#ifndef QUORVEL_MODEL_FRONTAL_AREA_H_
#define QUORVEL_MODEL_FRONTAL_AREA_H_

#include "model/vehicle.h"

namespace quorvel {

// The given vehicle.frontalArea when there is one; otherwise
// sin(windshieldAngle / 57.3f) * windshieldArea + grillArea, square feet,
// formed in double from the float inputs and rounded to float once.
float FrontalArea(const VehicleSpec& vehicle);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_FRONTAL_AREA_H_
