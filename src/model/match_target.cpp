/*
 * Lets the search treat its two kinds of target alike: a figures-table FigureId, which is passed
 * on to match_figure.h, or a MarkReading, which is a mark's time or the speed at a distance mark.
 * For a mark, EstimateForTarget has the estimate measure that one mark, and TargetValue reads it
 * back as the front of the estimate's marks. TargetStep rebuilds a RunLocator on the same law to
 * find the mark's step again. All three must be called with the same vehicle and target.
 */
#include "model/match_target.h"

#include "model/match_figure.h"
#include "model/motion_law.h"
#include "model/quarter_mile.h"

namespace quorvel {
namespace {

// The parameters a mark's figure moves with (see the header).
ParameterSet MarkMovedBy(const MarkReading& reading) {
  // The speed at a distance moves only with the run's steps, as the trap speed does. A time also
  // moves with the wheelspin and the shifts.
  return reading.speed ? figures_internal::kRunSteps
                       : figures_internal::kRunTimes;
}

}  // namespace

std::string_view TargetColumn(const TargetFigure& target) {
  if (const FigureId* figure = std::get_if<FigureId>(&target)) {
    return FigureOf(*figure).column;
  }
  const MarkReading& reading = std::get<MarkReading>(target);
  return reading.speed ? reading.mark.speedColumn : reading.mark.timeColumn;
}

bool IsTimeTarget(const TargetFigure& target) {
  if (const FigureId* figure = std::get_if<FigureId>(&target)) {
    return IsTime(*figure);
  }
  return !std::get<MarkReading>(target).speed;
}

bool IsMatchable(const TargetFigure& target) {
  if (const FigureId* figure = std::get_if<FigureId>(&target)) {
    return FigureOf(*figure).matchable;
  }
  return std::get<MarkReading>(target).mark.kind != Mark::Kind::kInterval;
}

bool TargetDependsOn(const TargetFigure& target, ParameterId parameter) {
  if (const FigureId* figure = std::get_if<FigureId>(&target)) {
    return DependsOn(*figure, parameter);
  }
  // IsMatchable is checked first, so an interval mark never counts as depending on any parameter.
  return IsMatchable(target) && IsSolvable(parameter) &&
         MarkMovedBy(std::get<MarkReading>(target)).Has(parameter);
}

Estimate EstimateForTarget(const VehicleInput& vehicle,
                           const TargetFigure& target) {
  const MarkReading* reading = std::get_if<MarkReading>(&target);
  if (reading == nullptr) return EstimateVehicle(vehicle.spec, vehicle.fixed);
  // A one-element span over the target's own mark, viewed only for the length of this call.
  return EstimateVehicle(vehicle.spec, vehicle.fixed,
                         std::span<const Mark>(&reading->mark, 1));
}

std::optional<float> TargetValue(const Estimate& estimate,
                                 const TargetFigure& target) {
  if (const FigureId* figure = std::get_if<FigureId>(&target)) {
    return FigureValue(estimate, *figure);
  }
  if (!estimate.figures) return std::nullopt;
  // Assumes the estimate came from EstimateForTarget for this same target, so its first mark is
  // this one.
  const MarkFigures& figures = estimate.figures->marks.front();
  return std::get<MarkReading>(target).speed ? figures.speed : figures.time;
}

std::optional<std::int32_t> TargetStep(const Estimate& estimate,
                                       const VehicleInput& vehicle,
                                       const TargetFigure& target) {
  if (const FigureId* figure = std::get_if<FigureId>(&target)) {
    return FigureStep(estimate, *figure);
  }
  if (!TargetValue(estimate, target)) return std::nullopt;
  // The estimate keeps the steps of the report's marks only: the mark's own
  // is found again on the same law.
  const LawTerms terms =
      FormLawTerms(vehicle.spec, estimate.frontalArea, vehicle.fixed);
  const RunLocator locator(terms);
  const RunSteps& steps = estimate.figures->run.steps;
  const Mark& mark = std::get<MarkReading>(target).mark;
  // A distance mark is found by its feet, and a speed mark by its upper threshold.
  if (mark.kind == Mark::Kind::kDistance) {
    return DistanceStep(locator, steps, mark.feet);
  }
  return SpeedStep(locator, steps, mark.upper);
}

}  // namespace quorvel
