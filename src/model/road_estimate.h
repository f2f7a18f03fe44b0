// The whole estimate of one vehicle under the road law (road_law.h): the
// report's figures, the top speed and the marks asked for, with the launch
// and shift allowances added as the classic law adds them (AllowedTime,
// AddLosses). The road law reaches its top speed only as time grows
// without end, so it gives no time or distance to it (figures.h says which
// figures each law gives).

#ifndef QUORVEL_MODEL_ROAD_ESTIMATE_H_
#define QUORVEL_MODEL_ROAD_ESTIMATE_H_

#include <span>

#include "model/estimate.h"
#include "model/marks.h"
#include "model/vehicle.h"

namespace quorvel {

// The estimate of `vehicle` under the road law with `fixed` (its law
// field is not read). No solution when the terms give no motion
// (FormRoadTerms) or the run does not reach the quarter mile within
// fixed.stepLimit milliseconds. The run's steps are left empty: the road
// law has no grid.
Estimate EstimateRoadVehicle(const VehicleSpec& vehicle,
                             const FixedValues& fixed,
                             std::span<const Mark> marks = {});

}  // namespace quorvel

#endif  // QUORVEL_MODEL_ROAD_ESTIMATE_H_
