// The figures a measured run can be matched on, read from an estimate and
// compared as the report prints them: in thousandths, rounded from the
// float's exact value.

#ifndef QUORVEL_MODEL_MATCH_FIGURE_H_
#define QUORVEL_MODEL_MATCH_FIGURE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/estimate.h"
#include "model/parameters.h"

namespace quorvel {

enum class TargetFigure {
  kQuarterMileTime,
  kQuarterMileSpeed,
  kZeroToSixty,
  kZeroToEighty,
  kZeroToHundred,
  kTopSpeed,
};

struct TargetFigureName {
  TargetFigure figure;
  std::string_view column;  // the output column that prints it
};

inline constexpr std::array<TargetFigureName, 6> kTargetFigures = {{
    {TargetFigure::kQuarterMileTime, "quarter_mile_time_s"},
    {TargetFigure::kQuarterMileSpeed, "quarter_mile_speed_mph"},
    {TargetFigure::kZeroToSixty, "zero_to_sixty_s"},
    {TargetFigure::kZeroToEighty, "zero_to_eighty_s"},
    {TargetFigure::kZeroToHundred, "zero_to_hundred_s"},
    {TargetFigure::kTopSpeed, "top_speed_mph"},
}};

// True for a time, whose larger values mean a slower car; false for a speed.
bool IsTime(TargetFigure figure);

// The parameters a run can be matched by solving for.
bool IsSolvable(ParameterId parameter);

// False when `figure` does not change with `parameter` at all, so that no
// value of it can be solved from the figure: the top speed is a law of power
// and drag alone, and a parameter that is not solvable moves nothing here.
bool DependsOn(TargetFigure figure, ParameterId parameter);

// True when a larger value of the solvable `parameter` makes the car
// faster (every figure's time shorter, speed higher).
bool FasterAsItGrows(ParameterId parameter);

// The figure's value in `estimate`; empty when the estimate has no figures
// (no solution) or when the figure is a crossing time of a speed mark that
// the run does not pass (never 0).
std::optional<float> FigureValue(const Estimate& estimate, TargetFigure figure);

// The step of the run that `figure` is read at: the last step for the
// quarter-mile time and speed, the crossing step for a speed mark, 0 for
// the top speed (which takes no steps). Empty where FigureValue is empty.
std::optional<std::int32_t> FigureStep(const Estimate& estimate,
                                       TargetFigure figure);

// The exact value of `value` rounded to three decimals, ties to even, in
// thousandths: 13.2105f (13.21049976...) gives 13210. Empty for NaN, the
// infinities and magnitudes of 2^52 and more, which no figure reaches.
std::optional<std::int64_t> PrintedThousandths(float value);

// PrintedThousandths for every finite float, in a double: a float's
// thousandths are whole numbers of at most 34 significant bits (24 of the
// float's, times 1000), which a double holds exactly however large the
// float, so a target as large as a float can be is compared as it is.
// Empty for NaN and the infinities.
std::optional<double> ExactThousandths(float value);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_MATCH_FIGURE_H_
