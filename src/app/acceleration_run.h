// The standing-start acceleration run.
//
// A closed-form law for a car accelerating at constant power, with a
// first-order drag correction, is evaluated on a 1 ms grid: a search finds
// the first step past the quarter mile (1320 ft), a replay walks the grid
// again to the step before it, recording when the speed passes 60, 80 and
// 100 mph. Shift and wheelspin losses are then added to the times.

#ifndef QUORVEL_APP_ACCELERATION_RUN_H_
#define QUORVEL_APP_ACCELERATION_RUN_H_

#include <cstdint>

#include "app/vehicle.h"

namespace quorvel {

// Reads `vehicle` (horsepower, dragCoefficient, weightPounds, wheelspinTime,
// quarterMileShifts), `frontalArea` (square feet) and `fixed`.
// When some step within fixed.stepLimit + 1 steps passes 1320 ft: writes the
// eight run fields of `results` (zeroToSixtyTime ... simulationDistance) and
// leaves `stepCount` at the number of replay steps. Otherwise sets
// `noSolution`, leaves `stepCount` at stepLimit + 1 and writes no result.
// Never clears `noSolution`.
void SimulateAcceleration(const VehicleSpec& vehicle, float frontalArea,
                          const FixedValues& fixed, std::int32_t& stepCount,
                          RunResults& results, bool& noSolution);

}  // namespace quorvel

#endif  // QUORVEL_APP_ACCELERATION_RUN_H_
