// The whole estimate of one vehicle: frontal area, quarter-mile run and top
// speed, in one call. This is what the dialogue, the command line and the
// tests call.

#ifndef QUORVEL_MODEL_ESTIMATE_H_
#define QUORVEL_MODEL_ESTIMATE_H_

#include <optional>
#include <span>
#include <vector>

#include "model/marks.h"
#include "model/quarter_mile.h"
#include "model/vehicle.h"

namespace quorvel {

// The figures of a vehicle whose run passes the quarter mile.
struct VehicleFigures {
  QuarterMileRun run;
  TopSpeedFigures topSpeed;
  // The figures of the marks asked for, in their order (MeasureMarks).
  std::vector<MarkFigures> marks;
};

struct Estimate {
  Law law = Law::kClassic;   // the law that made the figures
  float frontalArea = 0.0f;  // square feet
  // Empty when the run does not pass the quarter mile within
  // fixed.stepLimit (no solution); no figure is computed then.
  std::optional<VehicleFigures> figures;
};

// The fixed values of the command line: the dialogue's, but with no limit
// of 45 s to the run: it may go on as far as the located run reaches.
inline constexpr FixedValues kCommandLineFixedValues{
    .stepLimit = kLongestLocatedStepLimit};

// Under fixed.law: the classic law here, the road law in
// EstimateRoadVehicle (road_estimate.h). Any vehicle is accepted; `marks` are
// measured on the same run (which needs fixed.stepLimit < kMaxGridStep when
// there are any). Figures of vehicles outside the physical ranges (see
// parameters.h) may be infinities or NaN, within them every figure is finite.
Estimate EstimateVehicle(const VehicleSpec& vehicle,
                         const FixedValues& fixed = {},
                         std::span<const Mark> marks = {});

}  // namespace quorvel

#endif  // QUORVEL_MODEL_ESTIMATE_H_
