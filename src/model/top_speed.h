// The closed-form top-speed estimate: the time at which the drag-corrected
// speed law of the quarter-mile run peaks, and the speed, distance and wind
// force there. Unlike the quarter-mile figures, the speed and force carry
// no 0.88 factor.

#ifndef QUORVEL_MODEL_TOP_SPEED_H_
#define QUORVEL_MODEL_TOP_SPEED_H_

#include "model/vehicle.h"

namespace quorvel {

// Reads horsepower, dragCoefficient, weightPounds, wheelspinTime and
// availableShifts of `vehicle` (not quarterMileShifts).
TopSpeedFigures EstimateTopSpeed(const VehicleSpec& vehicle, float frontalArea,
                                 const FixedValues& fixed);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_TOP_SPEED_H_
