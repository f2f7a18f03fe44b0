/*
 * Picks the law. Road estimates go to EstimateRoadVehicle. Classic ones build the law's terms from
 * the frontal area and run the quarter mile, adding top speed and marks only when the run passes
 * it.
 */
#include "model/estimate.h"

#include "model/frontal_area.h"
#include "model/road_estimate.h"
#include "model/top_speed.h"

namespace quorvel {

Estimate EstimateVehicle(const VehicleSpec& vehicle, const FixedValues& fixed,
                         std::span<const Mark> marks) {
  if (fixed.law == Law::kRoad) {
    return EstimateRoadVehicle(vehicle, fixed, marks);
  }
  Estimate estimate;
  // This is set before the run, so the area is reported even when there is no solution.
  estimate.frontalArea = FrontalArea(vehicle);
  const LawTerms terms = FormLawTerms(vehicle, estimate.frontalArea, fixed);
  // One locator for the quarter mile and the marks.
  const RunLocator locator(terms);
  std::optional<QuarterMileRun> run = RunQuarterMile(locator, vehicle, fixed);
  if (run) {
    estimate.figures = VehicleFigures{
        *run, EstimateTopSpeed(vehicle, estimate.frontalArea, fixed),
        MeasureMarks(locator, run->steps, vehicle, fixed, marks)};
  }
  return estimate;
}

}  // namespace quorvel
