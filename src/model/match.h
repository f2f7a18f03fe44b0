// Working backwards from a measured run: the values of one parameter of a
// vehicle at which the model prints a given figure.
//
// The figures are read on a 1 ms grid, so each printed figure belongs to a
// band of parameter values; and they are not monotone at the finest scale:
// last-bit rounding makes them jitter where they change, and the trap speed
// is a saw tooth (it grows while the last step stays, and drops back when
// the run needs one step less). The search therefore walks the float values
// of the parameter in the order of their bit patterns, bisects with the
// located run, and widens the band it finds by checking neighbours and the
// neighbouring teeth.

#ifndef QUORVEL_MODEL_MATCH_H_
#define QUORVEL_MODEL_MATCH_H_

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "model/command_line_parameters.h"
#include "model/estimate.h"
#include "model/match_figure.h"
#include "model/match_target.h"
#include "model/parameters.h"
#include "model/vehicle.h"

namespace quorvel {

enum class MatchStatus {
  // low and high are the lowest and the highest value that print the
  // target. Where two teeth of the trap speed print it, the values between
  // the teeth print other speeds.
  kExact,
  // No value prints the target: low and high are the two neighbouring
  // values whose figures lie on either side of it.
  kBetween,
  // The target lies beyond every figure the physical range gives (or beyond
  // the values at which a speed mark is still passed): low = high = the
  // value nearest to it that gives a figure, or the limit towards a faster
  // car when no value gives one.
  kOutOfReach,
};

// "exact", "between" or "out of reach".
std::string_view MatchStatusName(MatchStatus status);

struct MatchAnswer {
  MatchStatus status = MatchStatus::kExact;
  float low = 0.0f;  // both ends included, low <= high
  float high = 0.0f;
  // kExact: the float nearest (low + high) / 2. kBetween: the one of low
  // and high whose figure is nearer the target (low on a tie). kOutOfReach:
  // low. For kExact its figure may differ from the target where the range
  // spans two teeth of the trap speed.
  float value = 0.0f;
  Estimate estimate;  // the vehicle with the solved parameter at `value`
};

struct MatchRequest {
  // The other parameters and the fixed values; the solved one is ignored.
  VehicleInput vehicle = DefaultInput();
  ParameterId solve = ParameterId::kHorsepower;
  // A figure of the table or a mark's (match_target.h).
  TargetFigure figure = FigureId::kQuarterMileTime;
  // The target as printed to three decimals, in thousandths: 13.210 is
  // 13210. A double, so that any float's (ExactThousandths) is held exactly
  // and compared as it is, however far beyond every figure.
  double targetThousandths = 0;
  // Count the quarter-mile shifts from each value's own trap and top speeds
  // (WithShiftsCounted) instead of taking vehicle's.
  bool countShifts = false;
};

// The vehicle of `request` with the solved parameter at `value`, its
// quarter-mile shifts counted when request.countShifts asks.
VehicleInput VehicleAt(const MatchRequest& request, float value);

// Whether the figure moves with the solved parameter for this vehicle: as
// TargetDependsOn says, and for the shift time only where the figure's time
// holds a shift (none with no quarter-mile shift; the top-speed time holds
// every available shift). Empty when it does; otherwise the message saying why
// not.
std::string IndependenceOf(const MatchRequest& request);

// The values of request.solve inside its physical limits whose figure, as
// PrintedThousandths gives it, equals the target. The estimates use the
// vehicle's fixed values and the located run. Errors, as messages: `solve`
// is not solvable (see IsSolvable), the figure is not matchable
// (IsMatchable), the figure does not depend on it
// (IndependenceOf), or another parameter of the vehicle lies outside its
// limits.
[[nodiscard]] std::expected<MatchAnswer, std::string> MatchFigure(
    const MatchRequest& request);

}  // namespace quorvel

#endif  // QUORVEL_MODEL_MATCH_H_
