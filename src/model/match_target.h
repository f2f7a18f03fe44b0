// What `match` aims at: one of the figures table's figures, or a mark's
// figure (the time to a speed or at a distance, or the speed there), with
// what each needs of the search: its value in an estimate, the step it is
// read at, whether it is a time, and which parameters move it.
//
// A mark's figures move with the parameters its report counterpart's move
// with: a time to a speed or at a distance as the quarter-mile time does
// (the run's steps, the wheelspin and the shifts), the speed at a distance
// as the trap speed does (the run's steps alone). So an eighth-mile speed
// settles the power, and the eighth-mile time then the shift time, as the
// quarter mile's pair does. A time between two speeds is not matched, as
// sixty_to_eighty_s is not: it need not grow or shrink steadily with any
// parameter.

#ifndef QUORVEL_MODEL_MATCH_TARGET_H_
#define QUORVEL_MODEL_MATCH_TARGET_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "model/command_line_parameters.h"
#include "model/estimate.h"
#include "model/figures.h"
#include "model/marks.h"
#include "model/parameters.h"
#include "model/vehicle.h"

namespace quorvel {

// A mark's time, or the speed at a distance mark.
struct MarkReading {
  Mark mark;
  bool speed = false;  // only for Mark::Kind::kDistance
};

using TargetFigure = std::variant<FigureId, MarkReading>;

// The output column the target is printed in: "quarter_mile_time_s",
// "time_to_100_kmh_s", "speed_at_660_ft_mph".
std::string_view TargetColumn(const TargetFigure& target);

// True for a time, whose larger values mean a slower car.
bool IsTimeTarget(const TargetFigure& target);

// True for the figures table's matchable figures and for the marks' times
// and speeds, except a time between two speeds.
bool IsMatchable(const TargetFigure& target);

// As DependsOn (match_figure.h) for a figure; for a mark, the parameters
// named at the top of this file. False for a target that is not matchable.
bool TargetDependsOn(const TargetFigure& target, ParameterId parameter);

// The estimate of `vehicle` with the target's mark measured, if it has one
// (needs fixed.stepLimit < kMaxGridStep then, as the command line's has).
Estimate EstimateForTarget(const VehicleInput& vehicle,
                           const TargetFigure& target);

// The target's value in `estimate` (made by EstimateForTarget for the same
// target): empty without a solution or where the run does not reach it.
[[nodiscard]] std::optional<float> TargetValue(const Estimate& estimate,
                                               const TargetFigure& target);

// The step the target is read at (as FigureStep; a mark's time or speed at
// the step the run passes its speed or reads its distance); empty where
// TargetValue is.
[[nodiscard]] std::optional<std::int32_t> TargetStep(
    const Estimate& estimate, const VehicleInput& vehicle,
    const TargetFigure& target);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_MATCH_TARGET_H_
