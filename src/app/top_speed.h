// The closed-form top-speed estimate: the time at which the drag-corrected
// speed law of the acceleration run peaks, and the speed, distance and wind
// force there.

#ifndef QUORVEL_APP_TOP_SPEED_H_
#define QUORVEL_APP_TOP_SPEED_H_

#include "app/vehicle.h"

namespace quorvel {

// Reads `vehicle` (horsepower, dragCoefficient, weightPounds, wheelspinTime,
// availableShifts), `frontalArea` (square feet) and `fixed`; writes
// topSpeed, topSpeedTime, topSpeedDistance and topSpeedWindForce of
// `results` and nothing else.
void EstimateTopSpeed(const VehicleSpec& vehicle, float frontalArea,
                      const FixedValues& fixed, RunResults& results);

}  // namespace quorvel

#endif  // QUORVEL_APP_TOP_SPEED_H_
