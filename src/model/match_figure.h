// What matching a measured figure needs of the figures: which parameters
// can be solved for and which way they move the car, the step a figure is
// read at, and a figure as the report prints it: in thousandths, rounded
// from the float's exact value.

#ifndef QUORVEL_MODEL_MATCH_FIGURE_H_
#define QUORVEL_MODEL_MATCH_FIGURE_H_

#include <cstdint>
#include <optional>
#include <string>

#include "model/estimate.h"
#include "model/figures.h"
#include "model/parameters.h"

namespace quorvel {

// The parameters a run can be matched by solving for: the real ones that
// make every figure they move monotone, horsepower, drag, weight, wheelspin
// time, shift time and drivetrain efficiency.
bool IsSolvable(ParameterId parameter);

// Their column names, in the command line's parameter order, joined by
// ", ": "horsepower, drag_coefficient, weight_lb, wheelspin_time_s, ...".
std::string SolvableColumns();

// False when `figure` does not change with `parameter` at all (see
// Figure::movedBy), so that no value of it can be solved from the figure, or
// when the parameter is not solvable.
bool DependsOn(FigureId figure, ParameterId parameter);

// True when a larger value of the solvable `parameter` makes the car
// faster (every figure's time shorter, speed higher).
bool FasterAsItGrows(ParameterId parameter);

// The step of the run that `figure` is read at: the last step for the
// quarter-mile time and speed, the crossing step for a speed mark, 0 for
// the top speed (which takes no steps). Empty where FigureValue is empty.
[[nodiscard]] std::optional<std::int32_t> FigureStep(const Estimate& estimate,
                                                     FigureId figure);

// The exact value of `value` rounded to three decimals, ties to even, in
// thousandths: 13.2105f (13.21049976...) gives 13210. Empty for NaN, the
// infinities and magnitudes of 2^52 and more, which no figure reaches.
[[nodiscard]] std::optional<std::int64_t> PrintedThousandths(float value);

// PrintedThousandths for every finite float, in a double: a float's
// thousandths are whole numbers of at most 34 significant bits (24 of the
// float's, times 1000), which a double holds exactly however large the
// float, so a target as large as a float can be is compared as it is.
// Empty for NaN and the infinities.
std::optional<double> ExactThousandths(float value);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_MATCH_FIGURE_H_
